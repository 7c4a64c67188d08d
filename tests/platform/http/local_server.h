#pragma once
// A web server in the test process on a free localhost port: it answers each
// path with a scripted reply and writes down every form it was sent.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

#include "platform/http/http_client.h"
#include "platform/world.h"

namespace testhttp {

struct Received {
  std::string path;
  std::vector<std::pair<std::string, std::string>> fields;  // decoded, in the order sent
  std::string body;                                          // as sent
  std::string contentType;
  std::string Field(const std::string& name) const;
  bool Has(const std::string& name) const;
};

struct Reply {
  std::string text;
  int status = 200;
};

class LocalServer {
 public:
  using Handler = std::function<Reply(const Received&)>;

  LocalServer();
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(const std::string& path = "/") const;
  int port() const { return port_; }

  // Every post to `path` gets `reply`, or what `handler` makes of it.
  void Answer(const std::string& path, Reply reply);
  void Answer(const std::string& path, Handler handler);
  // Posts to `path` get no reply until Release(); for timeouts and requests in flight.
  void Hold(const std::string& path);
  void Release();

  std::vector<Received> received() const;
  std::vector<std::string> paths() const;

 private:
  void Serve(const httplib::Request& req, httplib::Response& res);

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::vector<std::pair<std::string, Handler>> handlers_;
  std::vector<std::string> held_;
  std::vector<Received> received_;
};

// Steps `world` until `done` holds, for at most a few seconds of real time; false when it never did.
bool StepUntil(platform::World& world, const std::function<bool()>& done);
// Steps `world` until every web request has finished.
bool StepUntilIdle(platform::World& world);

}  // namespace testhttp
