/*
 * Shows one web view whose page puts capture requests and overridable certificate errors to the
 * caller's policy. Construction only stores the policy; initialise() first checks that the engine
 * can start, then builds view, page and profile and sets view_ last, so load() and stop() do
 * nothing until it has succeeded. The policy's two functions are copied into the connections,
 * while the address handler is looked up at each change and may be set before or after
 * initialise().
 */
#include "web_engine_qr_browser.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace {

// Anything but the three media captures, such as geolocation, becomes Other, so the policy is
// asked about those features too.
QrBrowser::Capture captureOf(QWebEnginePage::Feature feature) {
    switch (feature) {
    case QWebEnginePage::MediaVideoCapture:
        return QrBrowser::Capture::Camera;
    case QWebEnginePage::MediaAudioCapture:
        return QrBrowser::Capture::Microphone;
    case QWebEnginePage::MediaAudioVideoCapture:
        return QrBrowser::Capture::CameraAndMicrophone;
    default:
        return QrBrowser::Capture::Other;
    }
}

// The engine ends the whole process when it runs as root with its sandbox
// on; it is not started at all then.
bool sandboxRefusesUser() {
#ifdef Q_OS_LINUX
    // The effective user id counts, not the real one. The variable only has to be set; its value
    // is not looked at.
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        return false;
    }
    const QByteArray noSandbox = QByteArrayLiteral("--no-sandbox");
    return !qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains(noSandbox) &&
           !QCoreApplication::arguments().contains(QString::fromLatin1(noSandbox));
#else
    return false;
#endif
}

} // namespace

WebEngineQrBrowser::WebEngineQrBrowser(Policy policy) : policy_(std::move(policy)) {}

WebEngineQrBrowser::~WebEngineQrBrowser() {
    // view_ is a QPointer: if a parent widget has already deleted the view, it is null and this
    // does nothing.
    delete view_;
}

QString WebEngineQrBrowser::initialise() {
    // An empty text means success, so a repeated call keeps the present view. If a parent has
    // deleted the view meanwhile, a new one is built.
    if (view_) {
        return {};
    }
    if (sandboxRefusesUser()) {
        return QStringLiteral("the web engine does not run as root with its sandbox on");
    }
    // Without it the engine crashes; the program asks for it before it makes
    // its application object.
    if (!QOpenGLContext::globalShareContext()) {
        return QStringLiteral("no shared OpenGL context (Qt::AA_ShareOpenGLContexts)");
    }
    auto* view = new QWebEngineView;
    // A profile of its own, off the record: nothing goes to disk, and no
    // permission or certificate exception outlives this browser. The page
    // owns it, so it goes after the page.
    auto* profile = new QWebEngineProfile;
    auto* page = new QWebEnginePage(profile, view);
    profile->setParent(page);
    view->setPage(page);
    QObject::connect(page, &QWebEnginePage::certificateError, view,
                     [accepts = policy_.acceptsCertificate](QWebEngineCertificateError error) {
                         // Without a policy function, or when the engine allows no exception, the
                         // error goes unanswered, which the engine treats as a rejection.
                         if (!accepts || !error.isOverridable()) {
                             return;
                         }
                         // A chain that ends in an unknown root is told apart from the rest; an
                         // expired certificate or a wrong host name arrives as Other.
                         const auto problem =
                             error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid
                                 ? CertificateProblem::UnknownAuthority
                                 : CertificateProblem::Other;
                         if (accepts(error.url(), problem, error.certificateChain())) {
                             error.acceptCertificate();
                         } else {
                             error.rejectCertificate();
                         }
                     });
    QObject::connect(page, &QWebEnginePage::featurePermissionRequested, view,
                     [page, allows = policy_.allowsCapture](const QUrl& origin,
                                                            QWebEnginePage::Feature feature) {
                         // An empty policy function denies everything. Both outcomes are reported
                         // to the page, which otherwise would keep waiting for an answer.
                         const bool granted = allows && allows(origin, captureOf(feature));
                         page->setFeaturePermission(origin, feature,
                                                    granted
                                                        ? QWebEnginePage::PermissionGrantedByUser
                                                        : QWebEnginePage::PermissionDeniedByUser);
                     });
    // The captured this stays valid because the destructor deletes the view, and the connection
    // with it, while addressHandler_ still exists.
    QObject::connect(view, &QWebEngineView::urlChanged, view, [this](const QUrl& url) {
        if (addressHandler_) {
            addressHandler_(url);
        }
    });
    view_ = view;
    return {};
}

bool WebEngineQrBrowser::isInitialised() const {
    return view_ != nullptr;
}

QWidget* WebEngineQrBrowser::widget() const {
    return view_;
}

void WebEngineQrBrowser::load(const QUrl& url) {
    if (view_) {
        view_->load(url);
    }
}

void WebEngineQrBrowser::setAddressHandler(std::function<void(const QUrl& url)> handler) {
    addressHandler_ = std::move(handler);
}

void WebEngineQrBrowser::stop() {
    if (view_) {
        view_->stop();
    }
}
