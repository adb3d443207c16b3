#pragma once
// A real HTTP server on 127.0.0.1, run by the test on a thread of its own (cpp-httplib), with the
// answers a player's game may meet: a catalogue, pictures, error pages, bodies that break off or
// never end, redirects. Also a port that refuses connections and one that never answers.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "backends/picture/picture_io.hpp"

// A w x h picture of one colour, as PNG bytes.
inline std::string pngOf(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  RgbaPicture picture;
  picture.width = w;
  picture.height = h;
  for (int i = 0; i < w * h; ++i)
    picture.pixels.insert(picture.pixels.end(), {r, g, b, 255});
  std::vector<std::uint8_t> bytes;
  std::string error;
  encodePng(picture, bytes, error);
  return std::string(bytes.begin(), bytes.end());
}

class LoopbackServer {
 public:
  static constexpr std::size_t kHugeBody = std::size_t{100} << 20;  // 100 MB

  LoopbackServer() {
    server_.Get("/catalogue.txt", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(catalogue, "text/plain");
    });
    server_.Get(R"(/pictures/(\w+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
      const std::string name = req.matches[1];
      res.set_content(name == "red"     ? pngOf(16, 8, 255, 0, 0)
                      : name == "green" ? pngOf(16, 8, 0, 255, 0)
                                        : pngOf(8, 8, 0, 0, 255),
                      "image/png");
    });
    server_.Get("/photo.jpg", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(jpeg, "image/jpeg");
    });
    // A real picture one pixel wider than a downloaded picture may be.
    server_.Get("/wide.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(pngOf(4097, 1, 9, 9, 9), "image/png");
    });
    // A PNG header that names 100000 x 100000 pixels (tens of gigabytes once decoded).
    server_.Get("/giant.png", [](const httplib::Request&, httplib::Response& res) {
      std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0",
                        29);
      res.set_content(bytes + std::string(64, '\0'), "image/png");
    });
    // A JPEG whose frame header, after an APP0 segment, names 60000 x 60000 pixels.
    server_.Get("/giant.jpg", [](const httplib::Request&, httplib::Response& res) {
      std::string bytes(
          "\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0"
          "\xff\xc0\0\x11\x08\xea\x60\xea\x60\x03",
          30);
      res.set_content(bytes + std::string(64, '\0'), "image/jpeg");
    });
    server_.Get("/not-a-picture.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>this is not a picture</html>", "image/png");
    });
    server_.Get("/error500", [this](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content(catalogue, "text/plain");
    });
    // Announces 1000 bytes, sends 500 and hangs up.
    server_.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "text/plain",
                               [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                 const std::string half(500, 'x');
                                 sink.write(half.data(), half.size());
                                 return false;
                               });
    });
    // 100 MB without a length up front, in chunks, until the client gives up.
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain",
                                       [](std::size_t offset, httplib::DataSink& sink) {
                                         static const std::string block(64 * 1024, 'y');
                                         if (offset >= kHugeBody) {
                                           sink.done();
                                           return true;
                                         }
                                         return sink.write(block.data(), block.size());
                                       });
    });
    // The same size announced up front.
    server_.Get("/huge-announced", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kHugeBody, "text/plain",
                               [](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                 static const std::string block(64 * 1024, 'z');
                                 return sink.write(block.data(), std::min(length, block.size()));
                               });
    });
    server_.Get("/redirect-ftp", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("ftp://127.0.0.1/catalogue.txt");
    });
    server_.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    server_.Get("/redirect-ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/catalogue.txt");
    });
    // /loop/N redirects to /loop/N+1 for ever.
    server_.Get(R"(/loop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect("/loop/" + std::to_string(std::stoi(req.matches[1]) + 1));
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    silent_ = listeningSocketThatNeverAnswers(&silent_port_);
    refused_port_ = portNobodyListensOn();
  }

  ~LoopbackServer() {
    server_.stop();
    thread_.join();
    if (silent_ >= 0) ::close(silent_);
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Accepts connections (in the kernel) and never says a word.
  std::string silentUrl() const {
    return "http://127.0.0.1:" + std::to_string(silent_port_) + "/catalogue.txt";
  }
  std::string refusedUrl() const {
    return "http://127.0.0.1:" + std::to_string(refused_port_) + "/catalogue.txt";
  }

  std::string catalogue;
  std::string jpeg;  // served at /photo.jpg

 private:
  static int listeningSocketThatNeverAnswers(int* port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(s, 8) != 0 || ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return -1;
    *port = ntohs(addr.sin_port);
    return s;
  }
  static int portNobodyListensOn() {
    int port = 0;
    const int s = listeningSocketThatNeverAnswers(&port);
    if (s >= 0) ::close(s);
    return port;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  int silent_ = -1;
  int silent_port_ = 0;
  int refused_port_ = 0;
};
