#pragma once

#include "scan/ScanRequestHandler.h"

#include <functional>

// The HTTP listener of the phone server as the server module offers it:
// every GET or POST on any path goes to the handler, on a worker thread.
class IHttpScanListener
{
public:
    using Handler = std::function<TScanHttpReply(const TScanHttpRequest& request)>;

    // Stops listening and waits for the workers.
    virtual ~IHttpScanListener() = default;
    // Listens on the port on every local IPv4 address; false when the port
    // is taken or the socket cannot be opened.
    virtual bool Start(int port) = 0;
    // Ends listening and every open connection; returns when the workers are done.
    virtual void Stop() = 0;
};

inline constexpr char kHttpListenerModule[] = "kervala_phoneserver";
inline constexpr char kHttpListenerModuleEntry[] = "KervalaCreateHttpScanListener";
using HttpListenerModuleEntry = IHttpScanListener* (*)(IHttpScanListener::Handler handler);
