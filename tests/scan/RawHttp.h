/*
 * Sends hand-written HTTP requests over loopback TCP and reads back the whole reply. RawSocket
 * connects in its constructor and owns the descriptor, Exchange sends one request and parses
 * everything received until the peer closes, and ParseAnswer extracts status, content type and
 * body. FreePort asks the kernel for a loopback port.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A plain TCP client on loopback, so requests go out exactly as written.
class RawSocket
{
public:
    explicit RawSocket(int port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Five-second timeouts keep a silent server from hanging a test; readAll then simply ends.
        timeval timeout{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawSocket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool send(const QByteArray& bytes)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE;
            // partial sends resume from the offset reached.
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }
    // Everything until the server closes (or the timeout).
    QByteArray readAll()
    {
        QByteArray all;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            all.append(buffer, n);
        }
        return all;
    }

    int fd = -1;
    bool connected = false;
};

struct HttpAnswer {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

inline HttpAnswer ParseAnswer(const QByteArray& raw)
{
    HttpAnswer answer;
    const qsizetype end = raw.indexOf("\r\n\r\n");
    if (!raw.startsWith("HTTP/1.") || end < 0)
        return answer;
    // The status sits after "HTTP/1.x " at offsets 9 to 11, as in "HTTP/1.1 200 OK".
    answer.status = raw.mid(9, 3).toInt();
    // Lines split on LF keep their CR, which trimmed() drops; 13 is the length of "content-type:".
    for (const QByteArray& line : raw.left(end).split('\n'))
        if (line.toLower().startsWith("content-type:"))
            answer.contentType = line.mid(13).trimmed();
    answer.body = raw.mid(end + 4);
    return answer;
}

inline HttpAnswer Exchange(int port, const QByteArray& request)
{
    RawSocket socket(port);
    // A failed connect or send gives a default answer with status 0.
    if (!socket.connected || !socket.send(request))
        return {};
    return ParseAnswer(socket.readAll());
}

inline HttpAnswer Get(int port, const QByteArray& target)
{
    // Connection: close asks the server to end the stream, so readAll returns without waiting for
    // the timeout.
    return Exchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

// A port nobody listens on right now.
inline int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}
