#include "front/sdl/window_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "astro/calendar.h"
#include "draw/real_sky_layer.h"
#include "front/sdl/window_layout.h"
#include "front/sdl/x_resources.h"
#include "screen/keys.h"
#include "sky/real_hands.h"

namespace ulm {

namespace {

// The window thread waits for the window system's events. The program's
// thread never wakes it through SDL (a wake-up message sent from another
// thread can reach the window after it is gone); instead the window thread
// looks for new pictures, and for the end of the program, between its
// waits. While the program is busy (it just handed over a picture or was
// given a key) the waits are short, so that a picture goes up within a few
// milliseconds; after a while without either they grow long.
constexpr int kBusyWaitMs = 4;
constexpr int kIdleWaitMs = 100;
constexpr auto kBusySpan = std::chrono::milliseconds(500);

bool has_value(const char* env) {
  return env != nullptr && env[0] != '\0';
}

// Used when the display does not tell its refresh rate.
constexpr int kDefaultRefreshHz = 60;

// A time of the steady clock in milliseconds, as the pace's schedule counts.
double milliseconds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}
std::chrono::steady_clock::time_point time_point(double ms) {
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double, std::milli>(ms)));
}

// The key a key press stands for, when it is not a typed character (those
// come as text input): the named key of that name (screen/keys.h). A keypad
// key stands for its named key where it types no digit: without Num Lock,
// and keypad Enter always.
std::optional<Key> key_of(const SDL_Keysym& ks) {
  const std::string_view name = SDL_GetKeyName(ks.sym);
  const std::string_view keypad = SDL_GetScancodeName(ks.scancode);
  const bool keypad_types = (ks.mod & KMOD_NUM) != 0 && ks.sym != SDLK_KP_ENTER;
  for (const NamedKey& named : named_keys()) {
    if (named.window == name) return named.key;
    if (!keypad_types && !named.keypad.empty() && named.keypad == keypad) return named.key;
  }
  return std::nullopt;
}

// The key a key press gives the program: Ctrl+letter as its control
// character (by the letter the layout gives the key), else as key_of.
std::optional<Key> pressed_key(const SDL_Keysym& ks, Modifiers mods) {
  // Letter keys' symbols are the letters the layout types on them.
  if (ks.sym > 0 && ks.sym < 0x80) {
    if (const std::optional<Key> k = control_key(static_cast<char32_t>(ks.sym), mods)) return k;
  }
  return key_of(ks);
}

// The first packed 32-bit format the renderer takes for textures: the
// picture is converted straight into it, so SDL has nothing left to convert.
Uint32 texture_format(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
      const Uint32 f = info.texture_formats[i];
      if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_PIXELTYPE(f) == SDL_PIXELTYPE_PACKED32 &&
          SDL_BYTESPERPIXEL(f) == 4) {
        return f;
      }
    }
  }
  return SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

SdlBackend::SdlBackend(const uint8_t* icon_rgba, int icon_size, int user_scale, bool real_sky)
    : user_scale_(user_scale), real_sky_(real_sky), layered_(std::make_unique<Screen>()) {
  thread_ = std::thread([this, icon_rgba, icon_size] { window_thread(icon_rgba, icon_size); });
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return started_; });
  if (!start_error_.empty()) {
    const std::string error = start_error_;
    lock.unlock();
    thread_.join();
    throw WindowUnavailable(error);
  }
  spare_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  posted_.assign(spare_.size(), 0);
}

SdlBackend::~SdlBackend() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

// ---- The program's thread ------------------------------------------------

void SdlBackend::present(const Screen& screen, Show) {
  std::memcpy(spare_.data(), screen.pixels.data(), spare_.size());
  std::lock_guard lock(mutex_);
  posted_.swap(spare_);
  posted_moment_ = shown_moment_;
  picture_posted_ = true;
}

void SdlBackend::moment_shown(const std::optional<ShownMoment>& moment) {
  shown_moment_ = moment ? std::optional<double>(moment->julian_day) : std::nullopt;
}

double SdlBackend::now() {
  return milliseconds(Clock::now());
}

void SdlBackend::sleep_until(double due) {
  std::unique_lock lock(mutex_);
  const auto woken = [this] { return quit_ || !keys_.empty(); };
  if (due == kForever) {
    changed_.wait(lock, woken);
  } else {
    changed_.wait_until(lock, time_point(due), woken);
  }
}

std::optional<Key> SdlBackend::take_key() {
  std::lock_guard lock(mutex_);
  if (quit_ || keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void SdlBackend::discard_keys() {
  // The window thread takes every event as it arrives, so the queue holds
  // whatever has been typed until now.
  std::lock_guard lock(mutex_);
  keys_.clear();
}

std::optional<std::string> SdlBackend::local_date() {
  const std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1)) return std::nullopt;
  std::tm tm{};
  if (localtime_r(&now, &tm) == nullptr) return std::nullopt;
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  if (!is_local_date_text(text)) return std::nullopt;
  return std::string(text);
}

std::optional<int64_t> SdlBackend::utc_ms() {
  // The system clock counts from 1970-01-01 0:00 UT (C++20), leap seconds
  // left out as UT to the minute wants them.
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// ---- The window thread -----------------------------------------------------

void SdlBackend::window_thread(const uint8_t* icon_rgba, int icon_size) {
  std::optional<std::string> error = open_window(icon_rgba, icon_size);
  {
    std::lock_guard lock(mutex_);
    started_ = true;
    if (error) start_error_ = error->empty() ? "SDL cannot open a window" : *error;
  }
  changed_.notify_all();
  if (error) return;

  busy_until_ = Clock::now() + kBusySpan;
  for (;;) {
    // Wait for an event; with a picture to show, no longer than until it is
    // due.
    const Clock::time_point now = Clock::now();
    int wait_ms = now < busy_until_ ? kBusyWaitMs : kIdleWaitMs;
    if (new_frame_ || window_dirty_) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(next_present_ - now).count();
      wait_ms = static_cast<int>(std::clamp<int64_t>(left, 0, wait_ms));
    }
    SDL_Event ev;
    if (wait_ms > 0 && SDL_WaitEventTimeout(&ev, wait_ms) != 0) handle(ev);
    drain_events();

    {
      std::lock_guard lock(mutex_);
      if (stop_ || quit_) break;
      if (picture_posted_) {
        frame_.swap(posted_);
        frame_moment_ = posted_moment_;
        picture_posted_ = false;
        new_frame_ = true;
        busy_until_ = Clock::now() + kBusySpan;
      }
    }
    if ((new_frame_ || window_dirty_) && Clock::now() >= next_present_) present();
  }
  // A closed window ends the program: it is kept until the program's
  // thread has seen that and lets the backend go.
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stop_; });
  }
  close_window();
}

std::optional<std::string> SdlBackend::open_window(const uint8_t* icon_rgba, int icon_size) {
  // Square pixels when enlarged (present() switches the texture to smooth
  // scaling below 1 x), and no waiting for the display.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // A clock in a window is no reason to switch the desktop's compositor off.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Nor to keep the screen saver away while it waits for a key.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

  // Without a display SDL would try every video driver in turn, and the
  // Wayland library complains on the terminal about a missing session
  // folder before the program can say what is wrong. A driver the user
  // chose (SDL_VIDEODRIVER) is left to SDL.
#if !defined(__APPLE__) && !defined(_WIN32)
  if (!has_value(std::getenv("SDL_VIDEODRIVER"))) {
    const bool x11 = has_value(std::getenv("DISPLAY"));
    const bool wayland = has_value(std::getenv("WAYLAND_DISPLAY"));
    if (!x11 && !wayland) return std::string("no display to open a window on");
    if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
#endif

  pass_late_wakeup_errors();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return std::string("SDL cannot start its video: ") + SDL_GetError();
  }
  // Without a display SDL falls back to drivers that draw into memory; the
  // clock would then run where nobody can see it or close it.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
      std::strcmp(driver, "dummy") == 0) {
    SDL_Quit();
    return std::string("no display to open a window on");
  }
  auto fail = [this](const char* what) {
    std::string msg = std::string(what) + ": " + SDL_GetError();
    close_window();
    return msg;
  };

  // Hidden until it has its size and icon, so that it appears only once.
  // "Untitled" is the clock's own title: the program never named its
  // window, and the tests find it by that name.
  window_ =
      SDL_CreateWindow("Untitled", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return fail("SDL cannot open a window");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return fail("SDL cannot draw into the window");
  choose_window_size();
  if (icon_rgba != nullptr && icon_size > 0) set_icon(icon_rgba, icon_size);
  SDL_ShowWindow(window_);

  const Uint32 format = texture_format(renderer_);
  texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  if (!texture_) return fail("SDL cannot create the picture's texture");
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);

  SDL_PixelFormat* pf = SDL_AllocFormat(format);
  if (!pf) return fail("SDL does not know the texture's pixel format");
  for (size_t i = 0; i < kPalette.size(); ++i) {
    const uint32_t rgb = kPalette[i];
    palette_[i] = SDL_MapRGBA(pf, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                              static_cast<Uint8>(rgb), 255);
  }
  SDL_FreeFormat(pf);

  converted_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  frame_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  // Nothing uploaded yet: no picture equals this one.
  shown_.assign(static_cast<size_t>(kWidth) * kHeight, 0xFF);

  int hz = kDefaultRefreshHz;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    hz = mode.refresh_rate;
  }
  refresh_interval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / hz;
  frame_ms_ = 1000.0 / hz;

  SDL_StartTextInput();

  // Black until the program's first picture is complete.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  return std::nullopt;
}

void SdlBackend::choose_window_size() {
  // A window unit holds this many device pixels (2 where the window system
  // counts in points on a high-density display).
  int win_w = 0;
  int win_h = 0;
  int out_w = 0;
  int out_h = 0;
  SDL_GetWindowSize(window_, &win_w, &win_h);
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const double density = win_w > 0 && out_w > 0 ? static_cast<double>(out_w) / win_w : 1.0;

  SDL_SetWindowMinimumSize(window_, kMinWindowSize.w, kMinWindowSize.h);
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;  // stays 640 x 480

  // What the desktop says about its scale.
  ScaleHints hints;
  hints.user = user_scale_;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool x11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
  // Where the window system scales windows itself, a window unit is one of
  // its logical pixels.
  if (density > 1 || (driver != nullptr && std::strcmp(driver, "wayland") == 0)) {
    hints.compositor = density;
  }
  if (const char* gdk = std::getenv("GDK_SCALE")) hints.gdk_scale = parse_scale(gdk).value_or(0);
  if (x11) {
    if (const std::optional<std::string> resources = x_resources()) {
      hints.xft_dpi = xft_dpi(*resources);
    }
  }
  float dpi = 0;
  if (SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) == 0) hints.display_dpi = dpi;
  const Size size = initial_window_size(Size{usable.w, usable.h}, density, desktop_scale(hints));
  SDL_SetWindowSize(window_, size.w, size.h);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

void SdlBackend::set_icon(const uint8_t* rgba, int size) {
  // SDL only reads the pixels, but its interface takes them as changeable.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), size, size,
                                                            32, size * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;  // the window keeps the desktop's default icon
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void SdlBackend::toggle_full_screen() {
  // Full screen on the desktop's own mode: no mode switch, the picture
  // scales as in any big window.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  window_dirty_ = true;
}

void SdlBackend::close_window() {
  if (window_) SDL_StopTextInput();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

void SdlBackend::push_key(Key k) {
  busy_until_ = Clock::now() + kBusySpan;
  {
    std::lock_guard lock(mutex_);
    if (keys_.size() >= kMaxQueuedKeys) return;
    keys_.push_back(k);
  }
  changed_.notify_all();
}

void SdlBackend::push_text(const char* utf8) {
  const std::string_view text(utf8);
  size_t pos = 0;
  while (pos < text.size()) {
    const std::optional<char32_t> cp = next_code_point(text, pos);
    if (!cp) {
      ++pos;  // a malformed byte is skipped
      continue;
    }
    if (const std::optional<Key> key = typed_key(*cp)) push_key(*key);
  }
}

void SdlBackend::handle(const SDL_Event& ev) {
  bool closed = false;
  switch (ev.type) {
    case SDL_QUIT:
      closed = true;
      break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          window_dirty_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The texture's content may be gone: upload the picture again (the
      // newest one, if a newer one waits already).
      show_again();
      window_dirty_ = true;
      break;
    case SDL_TEXTINPUT:
      push_text(ev.text.text);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& ks = ev.key.keysym;
      const Modifiers mods{(ks.mod & KMOD_CTRL) != 0, (ks.mod & KMOD_ALT) != 0,
                           (ks.mod & KMOD_GUI) != 0};
      const bool enter = ks.sym == SDLK_RETURN || ks.sym == SDLK_KP_ENTER;
      // Window managers usually turn Alt+F4 into a close request; without
      // one it arrives as a key and has to end the program all the same.
      if (ks.sym == SDLK_F4 && mods.alt) {
        closed = true;
      } else if (ks.sym == SDLK_F2) {
        // The window's own switch: the program never hears of it. A held
        // key switches once.
        if (ev.key.repeat == 0) {
          real_sky_ = !real_sky_;
          show_again();
        }
      } else if (toggles_full_screen(ks.sym == SDLK_F11, enter, mods)) {
        // A held key toggles once.
        if (ev.key.repeat == 0) toggle_full_screen();
      } else if (const std::optional<Key> k = pressed_key(ks, mods)) {
        push_key(*k);
      }
      break;
    }
    default:
      break;
  }
  if (closed) {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
  }
}

void SdlBackend::drain_events() {
  SDL_PumpEvents();
  SDL_Event ev;
  while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(ev);
}

void SdlBackend::show_again() {
  // Unless a newer picture waits, the newest one is in the texture's copy,
  // or still in frame_ when the texture holds the layered one.
  if (!new_frame_ && !shown_layered_) frame_.swap(shown_);
  std::fill(shown_.begin(), shown_.end(), 0xFF);
  new_frame_ = true;
}

const uint8_t* SdlBackend::picture_to_show() {
  shown_layered_ = real_sky_ && frame_moment_.has_value();
  if (!shown_layered_) return frame_.data();
  // The one copy the layer costs a picture: the real hands go over it.
  std::memcpy(layered_->pixels.data(), frame_.data(), layered_->pixels.size());
  draw_real_sky(*layered_, real_hands(*frame_moment_));
  return layered_->pixels.data();
}

void SdlBackend::present() {
  const Clock::time_point start = Clock::now();
  const uint8_t* picture = new_frame_ ? picture_to_show() : frame_.data();
  if (new_frame_ && std::memcmp(shown_.data(), picture, shown_.size()) != 0) {
    for (size_t i = 0; i < converted_.size(); ++i) converted_[i] = palette_[picture[i] & 15];
    SDL_UpdateTexture(texture_, nullptr, converted_.data(), kWidth * 4);
    if (shown_layered_) {
      std::memcpy(shown_.data(), picture, shown_.size());  // frame_ stays the clock's own
    } else {
      shown_.swap(frame_);
    }
  } else if (!window_dirty_) {
    // The same picture again: the window shows it already.
    new_frame_ = false;
    return;
  }
  new_frame_ = false;

  // Placed in device pixels, so that a high-DPI display gets its own pixels.
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Placement place = picture_placement(Size{out_w, out_h});
  if (place.dst.w > 0) {
    SDL_SetTextureScaleMode(texture_, place.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const SDL_Rect dst{place.dst.x, place.dst.y, place.dst.w, place.dst.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
  ++frames_presented_;

  // The next picture one refresh after this one began, so that the time the
  // display takes does not lower the picture rate.
  next_present_ = start + refresh_interval_;
  window_dirty_ = false;
}

}  // namespace ulm
