/*
 * Puts the browsing policy between a web page and the engine. The constructor switches off engine
 * features and connects the certificate and permission signals; navigation and new windows are
 * caught by overriding the engine's virtual methods. Decisions about captures and certificates
 * come from the answers handed in, and refused pages and windows are reported through the refused
 * signal.
 */
#include "qr_browser_page.h"

#include <QWebEngineCertificateError>
#include <QWebEngineSettings>

namespace {

QrBrowserPolicy::Capture captureOf(QWebEnginePage::Feature feature) {
    switch (feature) {
    case QWebEnginePage::MediaVideoCapture:
        return QrBrowserPolicy::Capture::Camera;
    case QWebEnginePage::MediaAudioCapture:
        return QrBrowserPolicy::Capture::Microphone;
    case QWebEnginePage::MediaAudioVideoCapture:
        return QrBrowserPolicy::Capture::CameraAndMicrophone;
    // Every other feature, such as geolocation, notifications or desktop capture, becomes Other,
    // which allowsCapture of the policy denies.
    default:
        return QrBrowserPolicy::Capture::Other;
    }
}

} // namespace

QrBrowserPage::QrBrowserPage(QWebEngineProfile* profile, QString webHost,
                             QrBrowserPolicy::Answers answers, QObject* parent)
    : QWebEnginePage(profile, parent), webHost_(std::move(webHost)), answers_(std::move(answers)) {
    // These settings belong to this page alone and are set before it loads anything.
    QWebEngineSettings* settings = this->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    connect(this, &QWebEnginePage::certificateError, this, &QrBrowserPage::answerCertificate);
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            &QrBrowserPage::answerPermission);
}

// The frame argument is ignored, so an embedded frame has to pass the same test as the page
// itself.
bool QrBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    if (QrBrowserPolicy::isMakersPage(url, webHost_)) {
        return true;
    }
    // The user part and the query are dropped because they can carry credentials or tokens, and
    // this line leaves the process.
    Q_EMIT refused(QStringLiteral("QR browser: refused the page ") +
                   url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    return false;
}

QWebEnginePage* QrBrowserPage::createWindow(WebWindowType) {
    Q_EMIT refused(QStringLiteral("QR browser: refused a new window"));
    // Null tells the engine that no page takes the new window, so the request is dropped.
    return nullptr;
}

void QrBrowserPage::answerCertificate(QWebEngineCertificateError error) {
    // Without an answer function, or for an error the engine does not let anyone override, the
    // error is left unanswered and the engine's refusal stands.
    if (!answers_.acceptsCertificate || !error.isOverridable()) {
        return;
    }
    // Only an unknown authority keeps its own value; an expired certificate or a wrong host name
    // becomes Other, which acceptsCertificate of the policy refuses.
    const auto problem = error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid
                             ? QrBrowserPolicy::CertificateProblem::UnknownAuthority
                             : QrBrowserPolicy::CertificateProblem::Other;
    if (answers_.acceptsCertificate(error.url(), problem, error.certificateChain())) {
        error.acceptCertificate();
    } else {
        error.rejectCertificate();
    }
}

void QrBrowserPage::answerPermission(const QUrl& origin, Feature feature) {
    // A missing answer function means denial. The engine is answered either way, so the page's
    // request does not stay pending.
    const bool granted =
        answers_.allowsCapture && answers_.allowsCapture(origin, captureOf(feature));
    setFeaturePermission(origin, feature,
                         granted ? PermissionGrantedByUser : PermissionDeniedByUser);
}
