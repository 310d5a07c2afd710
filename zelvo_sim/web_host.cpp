/*
 * Serves a few fixed paths over HTTPS from memory, with a certificate made when the host starts.
 * start() has to succeed before url() names a reachable address; the constructor only connects the
 * server's signal. Each accepted connection gets an HttpExchange with a callback into answer(),
 * which chooses the reply by path. The tips and the scan page ask m_faults during the request, so
 * a changed switch shows in the next reply. The scan page takes its file name, and the download
 * paths their content, from what setRegistration() stored last.
 */
#include "web_host.h"

#include "fault_switches.h"
#include "tips_document.h"
#include "web_authority.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace {

const QByteArray htmlType = QByteArrayLiteral("text/html; charset=utf-8");

// A generic binary type, so that a browser saves the body instead of displaying it.
const QByteArray downloadType = QByteArrayLiteral("application/octet-stream");

// Stand-ins for the maker's registration pages. The camera page asks for
// the camera at once and shows the outcome in the body's data-camera, so
// that the permission policy of a web view can be seen from outside. Its
// link hands over a file, as the maker's page does once a code is read;
// %1 is the link's address, %2 the file's name, %3 whether the page presses
// it by itself, %4 whether it first makes the file itself (a blob).
constexpr QLatin1StringView qrScanPage{
    "<!DOCTYPE html>\n"
    "<html lang=\"en\"><head><meta charset=\"utf-8\"><title>QR scan</title></head>\n"
    "<body data-camera=\"asking\"><h1>QR scan</h1>\n"
    "<p>Hold the QR code on the controller's label in front of the camera.</p>\n"
    "<p><a id=\"registration\" href=\"%1\" download=\"%2\">Registration file</a></p>\n"
    "<script>\n"
    "const shown = (state) => { document.body.dataset.camera = state; };\n"
    "if (navigator.mediaDevices && navigator.mediaDevices.getUserMedia) {\n"
    "  navigator.mediaDevices.getUserMedia({video: true})\n"
    "    .then(() => shown('granted'), () => shown('denied'));\n"
    "} else {\n"
    "  shown('unavailable');\n"
    "}\n"
    "const link = document.getElementById('registration');\n"
    "const press = async () => {\n"
    "  if (%4) {\n"
    "    const file = await (await fetch(link.href)).blob();\n"
    "    link.href = URL.createObjectURL(file);\n"
    "  }\n"
    "  link.click();\n"
    "};\n"
    "if (%3) {\n"
    "  window.addEventListener('load', () => setTimeout(press, 200));\n"
    "}\n"
    "</script></body></html>\n"};

const QByteArray qrImagePage = QByteArrayLiteral(
    "<!DOCTYPE html>\n"
    "<html lang=\"en\"><head><meta charset=\"utf-8\"><title>QR image</title></head>\n"
    "<body><h1>QR image</h1>\n"
    "<p>Choose a picture of the QR code on the controller's label.</p>\n"
    "<input type=\"file\" accept=\"image/*\">\n"
    "</body></html>\n");

// QSaveFile writes to a temporary file and renames it in commit(), so a reader never meets half a
// PEM. The && chain commits only after a complete write; otherwise the temporary file is dropped
// and an older file at the path stays as it was.
bool writeFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           file.commit();
}

} // namespace

// The server is a child of the host and is deleted with it. faults is kept as a plain pointer and
// dereferenced while answering, so it must not be null and must stay alive as long as requests can
// come in.
WebHost::WebHost(const FaultSwitches* faults, QObject* parent)
    : QObject(parent), m_faults(faults), m_server(new QSslServer(this)) {
    connect(m_server, &QSslServer::pendingConnectionAvailable, this, &WebHost::acceptPending);
}

// The authority file is written before listen(), so a client that can connect already finds the
// authority to trust. A failure fills error when one was given and leaves m_address and m_port
// untouched, but a failed listen() has by then replaced the authority file.
bool WebHost::start(const QHostAddress& address, quint16 port, const QString& authorityFile,
                    QString* error) {
    const auto fail = [error](const QString& why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    // The bound address goes into the certificate as an extra name, otherwise a client connecting
    // to it by number would reject the host name.
    const std::optional<WebAuthority> authority = WebAuthority::make(address);
    if (!authority) {
        return fail(QStringLiteral("cannot make the certificates"));
    }
    // Resolved against the working directory now, so the stored path still holds if that directory
    // changes later.
    m_authorityFile = QFileInfo(authorityFile).absoluteFilePath();
    if (!writeFile(m_authorityFile, authority->authorityPem())) {
        return fail(QStringLiteral("cannot write ") + m_authorityFile);
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(authority->serverCertificatePem()));
    // The key is parsed as an elliptic curve key, so this has to change together with the kind of
    // key WebAuthority makes.
    configuration.setPrivateKey(QSslKey(authority->serverKeyPem(), QSsl::Ec));
    // Concerns client certificates only: the server asks for none. Clients still verify the
    // server.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    m_server->setSslConfiguration(configuration);
    if (!m_server->listen(address, port)) {
        return fail(m_server->errorString());
    }
    m_address = address;
    // Read back from the server because port 0 lets the system choose; url() and the foreign link
    // need the real number.
    m_port = m_server->serverPort();
    return true;
}

QString WebHost::url() const {
    QString host = m_address.toString();
    if (m_address.protocol() == QAbstractSocket::IPv6Protocol) {
        host = QLatin1Char('[') + host + QLatin1Char(']');
    }
    return QStringLiteral("https://%1:%2").arg(host).arg(m_port);
}

void WebHost::setRegistration(const QString& fileName, const QByteArray& content) {
    m_registrationName = fileName;
    m_registration = content;
}

// Starts from the plain registration link and lets the current offer change the address, the name
// or the two script flags. Every offer but Wait makes the page press its link by itself, and Blob
// alone makes it fetch the file first.
QByteArray WebHost::scanPage() const {
    QString link = QString::fromLatin1(registrationPath);
    QString name = m_registrationName;
    const QrScanOffer offer = m_faults->qrScanOffer();
    if (offer == QrScanOffer::Program) {
        link = QString::fromLatin1(programPath);
        name = QStringLiteral("setup.exe");
    } else if (offer == QrScanOffer::Oversized) {
        link = QString::fromLatin1(oversizedPath);
    } else if (offer == QrScanOffer::Foreign) {
        // The same server under another name is another origin.
        const QString other = m_address == QHostAddress(QHostAddress::LocalHost)
                                  ? QStringLiteral("localhost")
                                  : QStringLiteral("127.0.0.1");
        link = QStringLiteral("https://%1:%2%3").arg(other).arg(m_port).arg(link);
    }
    const auto truth = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    // One arg() call with all four texts replaces the markers in a single pass, so a file name
    // that contains "%3" is kept as it is. Chained calls would substitute inside it.
    return QString(qrScanPage)
        .arg(link, name, truth(offer != QrScanOffer::Wait), truth(offer == QrScanOffer::Blob))
        .toUtf8();
}

void WebHost::acceptPending() {
    // One signal can stand for several waiting connections, so the queue is emptied each time.
    while (m_server->hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(m_server->nextPendingConnection());
        if (socket == nullptr) {
            continue;
        }
        // The callback captures this, so the host has to outlive any exchange that may still call
        // it.
        new HttpExchange(
            socket,
            [this](const QByteArray& method, const QByteArray& path) {
                return answer(method, path);
            },
            this);
    }
}

// The method is checked before the path, so a POST to an unknown path gets 405 and not 404. Paths
// must match in full: "/QRscan" without its last slash is not found.
std::optional<HttpAnswer> WebHost::answer(const QByteArray& method, const QByteArray& path) const {
    if (method != "GET") {
        return HttpAnswer{405, "text/plain; charset=utf-8", "only GET\n"};
    }
    if (path == tipsPath) {
        switch (m_faults->tipsAnswer()) {
        case TipsAnswer::Refuse:
            return std::nullopt;
        case TipsAnswer::ServerError:
            return HttpAnswer{500, "text/plain; charset=utf-8", "internal server error\n"};
        case TipsAnswer::Serve:
            break;
        }
        return HttpAnswer{
            200, "application/json; charset=utf-8",
            QByteArray::fromStdString(JsonText::dump(TipsDocument::demo(m_faults->tipsVersion())))};
    }
    if (path == qrScanPath) {
        return HttpAnswer{200, htmlType, scanPage()};
    }
    if (path == registrationPath) {
        return HttpAnswer{200, downloadType, m_registration};
    }
    if (path == programPath) {
        // Starts with the two letters that open a Windows executable; the rest is a line of text.
        return HttpAnswer{200, downloadType, QByteArrayLiteral("MZ not a program\n")};
    }
    if (path == oversizedPath) {
        QByteArray body = m_registration;
        // Pads a copy with newlines, leaving m_registration as it is. A registration of 1,000
        // bytes gets 1,047,576 of them to reach 1,048,576; the size is exact only while the
        // registration is no longer than that.
        body.append(oversizedBytes - body.size(), '\n');
        return HttpAnswer{200, downloadType, body};
    }
    if (path == qrImagePath) {
        return HttpAnswer{200, htmlType, qrImagePage};
    }
    return HttpAnswer{404, "text/plain; charset=utf-8", "not found\n"};
}
