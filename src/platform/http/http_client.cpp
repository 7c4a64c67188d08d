/*
 * Sends form posts through a curl multi handle that advances only when FrameStart is called. Post
 * returns a shared request at once and keeps a Transfer for it, which collects the reply until
 * Complete stores the text or an error and calls Finish. A request that could not start waits in
 * refused_ and is finished by the next FrameStart, so Post itself never calls Finish.
 */
#include "platform/http/http_client.h"

#include <algorithm>

#include <curl/curl.h>

namespace platform::http {

// Curl keeps raw pointers to this object, its buffer and its error text, so it must stay at one
// address until the easy handle is cleaned up.
struct HttpClient::Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<HttpRequest> request;
  std::string received;
  char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

size_t Receive(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  // Curl takes any count other than the one it passed in as a write error and aborts the transfer.
  return size * count;
}

void InitOnce() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)ok;
}

}  // namespace

HttpClient::HttpClient(World&) {
  InitOnce();
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  for (auto& t : transfers_) {
    // Each easy handle leaves the multi handle before it is cleaned up, and the multi handle goes
    // last. Requests still under way are dropped without Finish.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_easy_cleanup(t->easy);
  }
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<HttpRequest> HttpClient::Post(std::string url, const Form& form) {
  auto request = std::make_shared<HttpRequest>();
  request->url_ = std::move(url);
  auto refuse = [&](CURL* easy) {
    if (easy) curl_easy_cleanup(easy);
    request->error_ = "the web client could not start";
    refused_.push_back(request);
    return request;
  };
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->easy = curl_easy_init();
  if (!multi_ || !transfer->easy) return refuse(transfer->easy);
  CURL* easy = transfer->easy;
  const std::string body = EncodeForm(form);
  curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // The size must be set before COPYPOSTFIELDS, which otherwise measures the body with strlen.
  // Curl copies the body at that call, so the local string may go afterwards.
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->received);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  // Lets FrameStart get from a finished easy handle back to its Transfer.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.timeoutMs);
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) return refuse(easy);
  // Only the unique_ptr moves; the Transfer stays where curl's pointers expect it.
  transfers_.push_back(std::move(transfer));
  return request;
}

void HttpClient::FrameStart() {
  for (auto& request : refused_) request->Finish();
  refused_.clear();
  if (transfers_.empty()) return;

  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    // The result is passed by value because the message becomes invalid once Complete removes the
    // handle.
    if (transfer) Complete(*transfer, message->data.result);
  }
}

void HttpClient::Complete(Transfer& transfer, int result) {
  HttpRequest& request = *transfer.request;
  if (result != CURLE_OK) {
    // Curl does not fill the error buffer for every failure, hence the general text as fallback.
    request.error_ = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(static_cast<CURLcode>(result));
  } else {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // Redirects are not followed, so a 302 ends up as "HTTP error 302".
    if (status >= 200 && status < 300) request.text_ = std::move(transfer.received);
    else request.error_ = "HTTP error " + std::to_string(status);
  }
  request.Finish();

  curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
  curl_easy_cleanup(transfer.easy);
  // Looked up by address only after Finish, as a Post made meanwhile could have reallocated
  // transfers_. The erase destroys the Transfer, so the reference is dead from there on.
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t.get() == &transfer; });
  if (it != transfers_.end()) transfers_.erase(it);
}

}  // namespace platform::http
