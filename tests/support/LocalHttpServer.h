#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

namespace ld::test {

/// A tiny HTTP server on 127.0.0.1 that answers every request with one canned response, or
/// accepts connections and never answers. It serves while the test's event loop runs.
class LocalHttpServer : public QObject
{
public:
    LocalHttpServer();
    ~LocalHttpServer() override;

    /// "127.0.0.1:port", the way the settings file names an update server.
    QString hostAndPort() const;
    /// The complete bytes sent for every request; an empty response means never answering.
    void setResponse(const QByteArray &raw) { m_response = raw; }
    int connections() const { return m_connections; }
    /// The first line of every request received.
    QStringList requestLines() const { return m_requestLines; }

    /// A response with `status`, the body and its length.
    static QByteArray response(
        int status, const QByteArray &body, const QByteArray &contentType = QByteArrayLiteral("text/plain"));
    /// "127.0.0.1:port" of a loopback port nobody listens on: connections are refused at once.
    static QString refusingHostAndPort();

private:
    void accept();

    QTcpServer m_server;
    QByteArray m_response;
    int m_connections = 0;
    QStringList m_requestLines;
    QList<QTcpSocket *> m_sockets;
};

} // namespace ld::test
