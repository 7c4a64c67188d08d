// Starts the game in a window on a virtual display, takes its 120th frame on the
// test map and checks what a player would see at known places of the picture.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <stb_image.h>

namespace {

namespace fs = std::filesystem;

struct Rgb {
  float r, g, b;
};

class Screenshot {
 public:
  bool Load(const fs::path& file) {
    pixels_.reset(stbi_load(file.c_str(), &width_, &height_, nullptr, 3));
    return pixels_ != nullptr;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // The mean colour of a square of side 2r+1 around (x, y), from the top left, 0..1 per channel.
  Rgb Around(int x, int y, int r = 4) const {
    Rgb sum{0, 0, 0};
    int n = 0;
    for (int j = y - r; j <= y + r; ++j)
      for (int i = x - r; i <= x + r; ++i) {
        const unsigned char* p = pixels_.get() + (static_cast<size_t>(j) * width_ + i) * 3;
        sum = {sum.r + p[0], sum.g + p[1], sum.b + p[2]};
        ++n;
      }
    float k = 1.0f / (255.0f * n);
    return {sum.r * k, sum.g * k, sum.b * k};
  }
  // The brightest pixel of the rectangle from (x0, y0) to (x1, y1), from the top left.
  Rgb Brightest(int x0, int y0, int x1, int y1) const {
    Rgb best{0, 0, 0};
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        Rgb c = Around(x, y, 0);
        if (c.r + c.g + c.b > best.r + best.g + best.b) best = c;
      }
    return best;
  }
  size_t DistinctColours() const {
    std::set<int> seen;
    for (int i = 0; i < width_ * height_; i += 7) {
      const unsigned char* p = pixels_.get() + static_cast<size_t>(i) * 3;
      seen.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
    return seen.size();
  }

 private:
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<unsigned char, Free> pixels_;
  int width_ = 0, height_ = 0;
};

float Brightness(Rgb c) { return (c.r + c.g + c.b) / 3; }

class DesktopWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* bin = std::getenv("BRACKENFALL_BIN_DIR");
    ASSERT_NE(bin, nullptr) << "BRACKENFALL_BIN_DIR is not set";
    dir_ = fs::temp_directory_path() / ("brackenfall-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    fs::path shot = dir_ / "frame.png";
    // Parallel tests each look for a free display from their own starting number, so they do not race for one.
    std::string command = "xvfb-run -a -n " + std::to_string(300 + ::getpid() % 5000) + " -s '-screen 0 1280x720x24' '" + (fs::path(bin) / "brackenfall").string() +
                          "' --scene TestMap --frames 120 --screenshot '" + shot.string() + "' --data-dir '" + (dir_ / "data").string() +
                          "' > '" + (dir_ / "log.txt").string() + "' 2>&1";
    status_ = std::system(command.c_str());
    loaded_ = picture_.Load(shot);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  void SetUp() override {
    ASSERT_EQ(status_, 0) << "the game did not run under xvfb-run";
    ASSERT_TRUE(loaded_) << "no screenshot was written";
  }

  static inline fs::path dir_;
  static inline int status_ = -1;
  static inline bool loaded_ = false;
  static inline Screenshot picture_;
};

// The player stands at the start of the test map looking down the course: the crawlway's left wall on the
// right, the steep ramp on the left throwing its shadow across the ground.
TEST_F(DesktopWindow, ShowsTheSkyTheGroundAndAWallOfTheTestMapFromThePlayersView) {
  ASSERT_EQ(picture_.width(), 1280);
  ASSERT_EQ(picture_.height(), 720);
  EXPECT_GT(picture_.DistinctColours(), 50u) << "the picture is blank";

  Rgb sky = picture_.Around(640, 100);
  EXPECT_GT(sky.b, sky.r + 0.2f);

  Rgb ground = picture_.Around(640, 680);
  EXPECT_GT(ground.g, ground.r + 0.05f);
  EXPECT_GT(ground.g, ground.b + 0.05f);

  Rgb wall = picture_.Around(1000, 450);
  EXPECT_NEAR(wall.r, wall.g, 0.03f) << "the grey wall";
  EXPECT_NEAR(wall.g, wall.b, 0.03f);
  EXPECT_GT(wall.r, 0.3f);
}

TEST_F(DesktopWindow, ObjectsCastShadowsOnTheGround) {
  Rgb lit = picture_.Around(640, 680);
  Rgb shaded = picture_.Around(430, 492);  // under the steep ramp's shadow
  EXPECT_GT(shaded.g, shaded.r);
  EXPECT_LT(Brightness(shaded), Brightness(lit) * 0.6f);
}

// The weapon HUD over the view: the crosshair's four green bars around the centre, 40 pixels apart at 550
// wide (93 here), and the pistol's ammunition in white at the bottom right.
TEST_F(DesktopWindow, ShowsTheCrosshairAndTheAmmunitionOfTheGunInHand) {
  for (auto [x, y] : {std::pair{576, 360}, std::pair{704, 360}, std::pair{640, 296}, std::pair{640, 424}}) {
    Rgb bar = picture_.Around(x, y, 0);
    EXPECT_GT(bar.g, 0.85f) << "a bar at " << x << ", " << y;
    EXPECT_LT(bar.r, 0.6f) << "a bar at " << x << ", " << y;
  }
  Rgb centre = picture_.Around(640, 360, 2);
  EXPECT_LT(centre.g, 0.6f) << "the gap between the bars";

  Rgb text = picture_.Brightest(1016, 652, 1256, 700);
  EXPECT_GT(text.r, 0.9f) << "the ammunition text";
  EXPECT_GT(text.g, 0.9f);
  EXPECT_GT(text.b, 0.9f);
}

}  // namespace
