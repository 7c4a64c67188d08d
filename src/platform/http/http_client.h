#pragma once
// The world's web client: form posts that run while the game goes on and
// finish in FrameStart, the frame's one delivery point, so game code sees a
// reply only on the main thread. A routine waits for one with
//
//   auto reply = platform::http::HttpClient::Of(world()).Post(url, {{"username", name}});
//   co_await reply;
//   if (!reply->error().empty()) ...

#include <memory>
#include <string>
#include <vector>

#include "platform/http/form.h"
#include "platform/routine.h"
#include "platform/world.h"

namespace platform::http {

class HttpRequest : public AsyncOperation {
 public:
  const std::string& url() const { return url_; }
  // The reply's body, once done without a transport error.
  const std::string& text() const { return text_; }
  // Why no reply came, empty when one did. A reply whose status is not 2xx counts as an error.
  const std::string& error() const { return error_; }

 private:
  friend class HttpClient;
  std::string url_;
  std::string text_;
  std::string error_;
};

struct HttpOptions {
  // An unreachable server is given up on after these, so no wait lasts for ever.
  long connectTimeoutMs = 10000;
  long timeoutMs = 30000;
};

class HttpClient : public WorldSystem {
 public:
  explicit HttpClient(World& world);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  static HttpClient& Of(World& world) { return world.system<HttpClient>(); }

  // Posts `form` as application/x-www-form-urlencoded to an http or https address.
  std::shared_ptr<HttpRequest> Post(std::string url, const Form& form);
  void SetOptions(const HttpOptions& options) { options_ = options; }
  // Requests not finished yet.
  size_t pending() const { return transfers_.size() + refused_.size(); }

  void FrameStart() override;

 private:
  struct Transfer;
  void Complete(Transfer& transfer, int result);

  void* multi_ = nullptr;
  HttpOptions options_;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  // Requests that could not start; they fail at the next delivery point like any other.
  std::vector<std::shared_ptr<HttpRequest>> refused_;
};

}  // namespace platform::http
