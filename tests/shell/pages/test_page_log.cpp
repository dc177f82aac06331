// SPDX-License-Identifier: Apache-2.0
#include "platform/box_paths.h"
#include "shell/pages/page_log.h"
#include "tests/support/files.h"
#include "tests/support/http_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/portal.h"

#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslKey>
#include <QSslSocket>
#include <QTest>
#include <QWebView>

namespace {

const char serverFile[] = TEST_DATA_DIR "/tls_server.pem";

/** Serves one page by https under a certificate that only this server has signed. */
class TlsServer : public QTcpServer
{
public:
    TlsServer()
    {
        if (!listen(QHostAddress::LocalHost))
            qFatal("no loopback port");
    }

    QString address() const { return QString("localhost:%1").arg(serverPort()); }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        const QByteArray pem = contentOf(serverFile);
        socket->setLocalCertificate(QSslCertificate(pem));
        socket->setPrivateKey(QSslKey(pem, QSsl::Ec));
        socket->startServerEncryption();
        connect(socket, &QSslSocket::readyRead, socket, [socket] {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
                          "<script>console.log('page of ' + location.protocol)</script>");
            socket->disconnectFromHost();
        });
    }
};

/** A port on which nobody listens. */
int freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

/** What a portal's developer reads of pages. */
class TestPageLog : public QObject
{
    Q_OBJECT

private:
    const QSslConfiguration m_initial = QSslConfiguration::defaultConfiguration();
    QString m_seen;

    /** Loads a page and waits until the log has a line. */
    bool says(Portal &portal, LogCapture &log, const QUrl &url, const QString &text)
    {
        m_seen.clear();
        portal.window.setUrl(url);
        return QTest::qWaitFor(
            [this, &log, &text] {
                m_seen += log.take().join('\n') + '\n';
                return ('\n' + m_seen).contains('\n' + text + '\n');
            },
            10000);
    }

private slots:
    void cleanup()
    {
        qunsetenv("VESPREL_TRUST");
        QSslConfiguration::setDefaultConfiguration(m_initial);
    }

    void records_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("record"); // HERE is the page's address, PORT its server's.
        const auto row = [](const char *name, const char *page, const char *record) {
            QTest::newRow(name) << QString(page) << QString(record);
        };
        row("log", "<script>\nconsole.log('a', 1)</script>", "console.log: a (HERE:2)");
        row("info", "<script>console.info(7)</script>", "console.info: 7 (HERE:1)");
        row("warn", "<script>console.warn('a\\nb')</script>", "console.warn: a\\x0ab (HERE:1)");
        row("error", "<script>console.error('\\x1b[2J')</script>",
            "console.error: \\x1b[2J (HERE:1)");
        row("debug", "<script>console.debug('a')</script>", "console.debug: a (HERE:1)");
        row("uncaught", "<script>\n\nnothing()</script>",
            "script error: ReferenceError: Can't find variable: nothing (HERE:3)");
        row("syntax", "<script>var = 1</script>",
            "script error: SyntaxError: Unexpected token '='. Expected a parameter pattern or a "
            "')' "
            "in parameter list. (HERE:1)");
        row("missing", "<script src='missing.js'></script>",
            "not loaded: http://127.0.0.1:PORT/missing.js: 404 Not Found");
        row("password", "<script src='http://u:secret@127.0.0.1:PORT/x.js'></script>",
            "not loaded: http://u@127.0.0.1:PORT/x.js: 404 Not Found");
        row("file", "<img src='file:///nowhere/a b.png'>",
            "not loaded: file:///nowhere/a b.png: Error opening /nowhere/a b.png: No such file or "
            "directory");
        row("dead server", "<img src='http://127.0.0.1:DEAD/'>",
            "not loaded: http://127.0.0.1:DEAD/: Connection refused");
        row("refused port", "<script>location = 'http://127.0.0.1:1/'</script>",
            "not loaded: http://127.0.0.1:1/: Request blocked");
        row("unknown scheme", "<script>location = 'tv://a/'</script>",
            "not loaded: tv://a/: Protocol \"tv\" is unknown");
        row("refused by a server",
            "<script>var r = new XMLHttpRequest(); r.open('GET', 'http://localhost:PORT/p%2F');"
            "r.send()</script>",
            "script error: XMLHttpRequest cannot load http://localhost:PORT/p%2F. Origin "
            "http://127.0.0.1:PORT is not allowed by Access-Control-Allow-Origin.");
        row("no end of redirections", "<script>location = '/loop'</script>",
            "not loaded: http://127.0.0.1:PORT/loop: Redirection limit reached");
        row("print", "<script>print()</script>", "ignored: print()");
        row("position", "<script>navigator.geolocation.getCurrentPosition(function () {})</script>",
            "ignored: a question for the position");
        row("download", "<a id=a download href=b>b</a><script>a.click()</script>",
            "not loaded: http://127.0.0.1:PORT/b: a download, or of a type that is not shown");
        row("module", "<script type=module src=app.js></script>",
            "not run: http://127.0.0.1:PORT/app.js: a script of type module, which the engine does "
            "not know");
        row("module with another script",
            "<script type=module src=app.js></script><script nomodule>onload = function () {"
            "setTimeout(function () { console.log('old'); }, 0); }</script>",
            "console.log: old (HERE:1)");
        row("unhurt", "<script>try { nothing() } catch (e) { console.log('caught') }</script>",
            "console.log: caught (HERE:1)");
    }

    void records()
    {
        QFETCH(QString, page);
        QFETCH(QString, record);
        HttpServer server;
        const QString port = QString::number(server.url("/").port());
        const QString dead = QString::number(freePort());
        const QUrl address("http://127.0.0.1:" + port + "/p%2F");
        server.page("/p%2F", page.replace("PORT", port).replace("DEAD", dead).toUtf8());
        server.redirect("/loop", "/loop");
        Portal portal;
        LogCapture log;
        record.replace("HERE", address.toString()).replace("PORT", port);
        record.replace("DEAD", dead);
        QVERIFY2(says(portal, log, address, record), qPrintable(m_seen));
        for (const char *fault : {"script error", "not run"})
            QVERIFY2(!m_seen.contains(fault) || record.contains(fault), qPrintable(m_seen));
    }

    void ignoredAfterOk_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("record");
        QTest::newRow("link to a new window")
            << QByteArray("<a id=f target=_blank href='file:///b'>b</a>")
            << "ignored: a new window for file:///b";
        QTest::newRow("new window")
            << QByteArray("<button id=f onclick=\"window.open('b')\">b</button>")
            << "ignored: window.open()";
        QTest::newRow("file") << QByteArray("<input id=f type=file>")
                              << "ignored: a choice of files";
    }

    /** What the engine lets a page do only while the viewer presses a key. */
    void ignoredAfterOk()
    {
        QFETCH(QByteArray, element);
        Portal portal;
        portal.load(element + "<script>document.getElementById('f').focus()</script>");
        LogCapture log;
        QTest::keyClick(portal.view(), Qt::Key_Return);
        QStringList seen;
        QTRY_VERIFY(!(seen += log.take().filter("ignored: ")).isEmpty());
        QCOMPARE(seen.size(), 1);
        QTEST(seen.first(), "record");
        QCOMPARE(portal.view()->url().fileName(), QString("portal.html"));
    }

    /** An event that the page does not expect. */
    void statementsOfTheBox()
    {
        Portal portal;
        portal.load("x");
        LogCapture log;
        portal.window.OnPlayEnd();
        QCOMPARE(log.take().filter("script error: ").value(0),
                 QString("script error: ReferenceError: Can't find variable: stbEvent"
                         " (in a statement of the box)"));
    }

    void longTextIsCut()
    {
        Portal portal;
        LogCapture log;
        portal.load("<script>console.log(new Array(100001).join('x'))</script>");
        const QStringList lines = log.take().filter("console.log: xxx");
        QCOMPARE(lines.size(), 1);
        const QString rest = lines.first().mid(QString("console.log: ").size());
        QVERIFY2(rest.startsWith(QString(4000, 'x') + "... ("), qPrintable(rest));
    }

    void favouritesAndKeyboardSpeakAsWell()
    {
        HttpServer server;
        server.page("/f", "<script src=gone.js></script>");
        Portal portal;
        portal.root.write("usr/share/vesprel/web/system/keyboard/index.html",
                          "<script>console.log('keyboard')</script>");
        portal.load("x");
        LogCapture log;
        QString seen;
        const auto logged = [&log, &seen](const QString &text) {
            return QTest::qWaitFor([&] { return (seen += log.take().join('\n')).contains(text); });
        };
        portal.window.WinOpenWebFavorites(server.url("/f").toString(), 0);
        QVERIFY2(logged("/gone.js: 404 Not Found"), qPrintable(seen));
        portal.window.VirtualKeyboardOpen();
        QVERIFY2(logged("console.log: keyboard (file:///"), qPrintable(seen));
    }

    void trust_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("record");
        const QString untrusted =
            "certificate of HOST: The certificate is self-signed, and untrusted";
        QTest::newRow("nobody") << QString() << untrusted;
        QTest::newRow("missing file") << "/nowhere.pem" << untrusted;
        QTest::newRow("no certificate") << TEST_DATA_DIR "/catalogue.txt" << untrusted;
        QTest::newRow("other") << TEST_DATA_DIR "/tls_expired.pem" << untrusted;
        QTest::newRow("this server")
            << serverFile << "console.log: page of https: (https://HOST/:1)";
    }

    void trust()
    {
        QFETCH(QString, file);
        QFETCH(QString, record);
        if (!file.isNull())
            qputenv("VESPREL_TRUST", file.toUtf8());
        TlsServer server;
        LogCapture log;
        Portal portal;
        const QString warnings = log.take().filter("VESPREL_TRUST").join('\n');
        QCOMPARE(warnings.isEmpty(), file.isNull() || file.contains("tls_"));
        QVERIFY2(warnings.isEmpty() || warnings.startsWith("VESPREL_TRUST, " + file + ": "),
                 qPrintable(warnings));
        QVERIFY2(says(portal, log, QUrl("https://" + server.address() + "/"),
                      record.replace("HOST", server.address())),
                 qPrintable(m_seen));
    }

    void certificateFaults_data()
    {
        QTest::addColumn<QSslError::SslError>("error");
        QTest::addColumn<QString>("end");
        QTest::newRow("expired") << QSslError::CertificateExpired
                                 << "expired; it was valid until 2024-02-01 00:00 UTC";
        QTest::newRow("not yet valid")
            << QSslError::CertificateNotYetValid
            << "; it is valid from 2024-01-01 00:00 UTC, and the clock here says CLOCK";
        QTest::newRow("name") << QSslError::HostNameMismatch
                              << "; it is for www.tv.example, tv.example";
        QTest::newRow("issuer") << QSslError::UnableToGetLocalIssuerCertificate
                                << "could not be found; it was issued by Our own CA";
        QTest::newRow("self-signed")
            << QSslError::SelfSignedCertificate << "The certificate is self-signed, and untrusted";
    }

    void certificateFaults()
    {
        QFETCH(QSslError::SslError, error);
        QFETCH(QString, end);
        const QSslCertificate certificate(contentOf(TEST_DATA_DIR "/tls_expired.pem"));
        QString fault = certificateFault(QUrl("https://tv/x"), {error, certificate});
        static const QRegularExpression clock(
            "(?<=says )20\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d UTC$");
        fault.replace(clock, "CLOCK");
        QVERIFY2(fault.startsWith("certificate of tv:443: ") && fault.endsWith(end),
                 qPrintable(fault));
    }
};

QTEST_MAIN(TestPageLog)
#include "test_page_log.moc"
