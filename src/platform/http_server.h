// HttpServer: a very small HTTP/1.x server for one purpose, serving a few
// GET paths (quorvik-cli monitor's /metrics) to a scraper on the same
// machine.
//
// One thread of its own runs a poll loop over non-blocking sockets, so
// nothing it does ever waits on the caller's thread, and no client waits on
// another: each connection is read until its request head ends, answered
// with one response (Connection: close) and closed. A client is allowed
// kClientLimitMs from connecting to the last byte of its answer, then
// dropped; at most kMaxClients are served at once (more wait in the
// listen queue). GET and HEAD of a path the handler knows get its answer,
// any other path 404, any other method 405, a head that is not HTTP or is
// larger than kMaxRequestBytes 400.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quorvik {

struct HttpResponse {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
};

class HttpServer {
 public:
  static constexpr int kMaxClients = 8;
  static constexpr std::uint32_t kClientLimitMs = 5000;
  static constexpr std::size_t kMaxRequestBytes = 8192;

  // The answer for a path (the part of the target before any "?"); nullopt:
  // 404. Called on the server's thread.
  using Handler = std::function<std::optional<HttpResponse>(const std::string& path)>;

  // clientLimitMs: how long a client may take (tests shorten it).
  explicit HttpServer(Handler handler, std::uint32_t clientLimitMs = kClientLimitMs);
  ~HttpServer();  // stops
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens on host (a dotted quad) and port (0: a free one).
  // False with `error` set when that fails.
  bool Listen(const std::string& host, std::uint16_t port, std::string& error);
  std::uint16_t port() const;
  // Starts the thread; Stop ends it and closes every socket.
  void Start();
  void Stop();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// True for a dotted quad in 127.0.0.0/8.
bool IsLoopbackIpv4(const std::string& host);

}  // namespace quorvik
