#include "LocalHttpServer.h"

#include <QTcpSocket>

#include <memory>

namespace ld::test {

LocalHttpServer::LocalHttpServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
    // No port is given, so the system chooses one; hostAndPort reads it back.
    m_server.listen(QHostAddress::LocalHost);
}

LocalHttpServer::~LocalHttpServer()
{
    // accept takes the sockets from the server's ownership, so they are deleted here.
    qDeleteAll(m_sockets);
}

QString LocalHttpServer::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

QByteArray LocalHttpServer::response(int status, const QByteArray &body, const QByteArray &contentType)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

QString LocalHttpServer::refusingHostAndPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    // Closing the probe frees the port just given out, so connecting to it is refused.
    probe.close();
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

void LocalHttpServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_connections;
        socket->setParent(nullptr);
        m_sockets.append(socket);
        // Each connection gets its own buffer, shared with its lambda.
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
            // Checking before appending makes the recording and the answer happen once, on the
            // read that completes the header.
            const bool hadHeader = received->contains("\r\n\r\n");
            *received += socket->readAll();
            if (hadHeader || !received->contains("\r\n\r\n"))
                return;
            m_requestLines << QString::fromLatin1(received->left(received->indexOf("\r\n")));
            // With no response set the socket stays open and unanswered.
            if (!m_response.isEmpty()) {
                socket->write(m_response);
                socket->disconnectFromHost();
            }
        });
    }
}

} // namespace ld::test
