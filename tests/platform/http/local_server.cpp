/*
 * Runs an HTTP server on a thread of its own, records the posts it gets and replies as the test
 * has arranged. Serve runs on the server's side while the test calls Answer, Hold and received
 * from its own thread, so the lists they share are touched only under mutex_. A held path makes
 * Serve wait until Release empties the list. StepUntil steps the world while the real network does
 * its work.
 */
#include "platform/http/local_server.h"

#include <algorithm>
#include <chrono>

namespace testhttp {

// The first field of that name wins. A missing field reads like an empty one; Has tells them
// apart.
std::string Received::Field(const std::string& name) const {
  for (const auto& [n, v] : fields)
    if (n == name) return v;
  return {};
}

bool Received::Has(const std::string& name) const {
  for (const auto& f : fields)
    if (f.first == name) return true;
  return false;
}

LocalServer::LocalServer() {
  server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
  // The port is bound before the thread starts, so Url is right as soon as the constructor
  // returns.
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
  // Has to come first: a post still waiting in Serve would keep the server from finishing, and
  // join would hang.
  Release();
  server_.stop();
  thread_.join();
}

std::string LocalServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalServer::Answer(const std::string& path, Reply reply) {
  Answer(path, [reply](const Received&) { return reply; });
}

void LocalServer::Answer(const std::string& path, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_.emplace_back(path, std::move(handler));
}

void LocalServer::Hold(const std::string& path) {
  std::lock_guard lock(mutex_);
  held_.push_back(path);
}

void LocalServer::Release() {
  {
    std::lock_guard lock(mutex_);
    held_.clear();
  }
  released_.notify_all();
}

std::vector<Received> LocalServer::received() const {
  // The caller gets a copy, which later posts cannot change under it.
  std::lock_guard lock(mutex_);
  return received_;
}

std::vector<std::string> LocalServer::paths() const {
  std::vector<std::string> out;
  for (const auto& r : received()) out.push_back(r.path);
  return out;
}

void LocalServer::Serve(const httplib::Request& req, httplib::Response& res) {
  Received r;
  r.path = req.path;
  r.body = req.body;
  r.contentType = req.get_header_value("Content-Type");
  size_t start = 0;
  while (start < req.body.size()) {
    size_t end = req.body.find('&', start);
    if (end == std::string::npos) end = req.body.size();
    std::string pair = req.body.substr(start, end - start);
    size_t eq = pair.find('=');
    // Decoding comes after the split, so an escaped & or = stays inside its value. "a=1&b" gives a
    // with "1" and b with an empty value; the flag also turns + into a space.
    r.fields.emplace_back(httplib::detail::decode_url(pair.substr(0, eq), true),
                          eq == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(eq + 1), true));
    start = end + 1;
  }

  Handler handler;
  {
    std::unique_lock lock(mutex_);
    // Recorded before the wait, so a test can already see a post that is being held.
    received_.push_back(r);
    released_.wait(lock, [&] { return std::find(held_.begin(), held_.end(), req.path) == held_.end(); });
    // The latest answer for a path wins.
    for (const auto& [path, h] : handlers_)
      if (path == req.path) handler = h;
  }
  // The lock is released by now, so a handler may take its time or ask the server for received().
  // A path without an answer gets a 404.
  Reply reply = handler ? handler(r) : Reply{"", 404};
  res.status = reply.status;
  res.set_content(reply.text, "text/plain");
}

bool StepUntil(platform::World& world, const std::function<bool()>& done) {
  // The limit is ten seconds of real time. The world's clock is separate: each turn adds a
  // sixtieth of a second to it, however long the turn took.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    world.Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

bool StepUntilIdle(platform::World& world) {
  auto& http = platform::http::HttpClient::Of(world);
  return StepUntil(world, [&] { return http.pending() == 0; });
}

}  // namespace testhttp
