#include "host/sdl_window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "gdi/gdi_api.h"
#include "gdi/surface.h"
#include "host/sound.h"
#include "ui/message_loop.h"

namespace platform::host {
namespace {

// Plays wave files through one SDL audio device, opened for each sound in its own format.
class SdlSoundSink : public SoundSink {
 public:
  ~SdlSoundSink() override { Stop(); }
  void Play(const std::vector<unsigned char>& file, bool wait, bool loop) override {
    Stop();
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) return;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
    if (device_ == 0) {
      SDL_FreeWAV(buffer);
      return;
    }
    samples_.assign(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    loop_ = loop;
    SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(samples_.size()));
    SDL_PauseAudioDevice(device_, 0);
    if (wait)
      while (SDL_GetQueuedAudioSize(device_) > 0) SDL_Delay(5);
  }
  void Stop() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    loop_ = false;
  }
  // Keeps a looping sound going; called from the idle hook.
  void Refill() {
    if (device_ && loop_ && SDL_GetQueuedAudioSize(device_) == 0)
      SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(samples_.size()));
  }

 private:
  SDL_AudioDeviceID device_ = 0;
  std::vector<unsigned char> samples_;
  bool loop_ = false;
};

UINT PocketKey(SDL_Keycode key, Uint16 mod) {
  if (key >= SDLK_F1 && key <= SDLK_F12) return 193 + static_cast<UINT>(key - SDLK_F1);
  if (key >= SDLK_F13 && key <= SDLK_F15) return 205 + static_cast<UINT>(key - SDLK_F13);
  if ((mod & KMOD_ALT) && key >= SDLK_1 && key <= SDLK_3) return 205 + static_cast<UINT>(key - SDLK_1);
  switch (key) {
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
  }
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<UINT>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<UINT>(key - SDLK_0);
  return 0;
}

}  // namespace

struct SdlWindowHost::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int width = 240;
  int height = 320;
  int scale = 2;
  bool stylusDown = false;
  SdlSoundSink sound;
  std::vector<unsigned char> rows;
};

std::unique_ptr<SdlWindowHost> SdlWindowHost::Open(int scale, const std::string& title, std::string* error) {
  // Signals keep their usual meaning (a terminated program ends).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0 && SDL_Init(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // When no display answers, SDL falls back to drivers that show nothing: a window there
  // would be a headless run nobody asked for. They count only when chosen by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!std::getenv("SDL_VIDEODRIVER") && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    if (error) *error = std::string("no display answers (SDL could only start its ") + driver + " driver)";
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlWindowHost> host(new SdlWindowHost);
  host->impl_ = std::make_unique<Impl>();
  Impl& m = *host->impl_;
  m.width = GetSystemMetrics(SM_CXSCREEN);
  m.height = GetSystemMetrics(SM_CYSCREEN);
  m.scale = scale < 1 ? 1 : scale;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
  m.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              m.width * m.scale, m.height * m.scale, 0);
  if (m.window) m.renderer = SDL_CreateRenderer(m.window, -1, 0);
  if (!m.renderer) m.renderer = m.window ? SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (m.renderer)
    m.texture = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING, m.width, m.height);
  if (!m.texture) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_StartTextInput();
  SetSoundSink(&m.sound);
  SdlWindowHost* self = host.get();
  platform::ui::SetIdleHook([self] { return self->OnIdle(); });
  return host;
}

SdlWindowHost::~SdlWindowHost() {
  if (!impl_) return;
  platform::ui::SetIdleHook({});
  SetSoundSink(nullptr);
  impl_->sound.Stop();
  if (impl_->texture) SDL_DestroyTexture(impl_->texture);
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_Quit();
}

void SdlWindowHost::Present() {
  Impl& m = *impl_;
  DibPixels pixels = platform::gdi::PixelsOf(platform::gdi::ScreenSurface());
  if (!pixels.bits) return;
  // The surface is bottom-up; the texture top-down.
  m.rows.resize(static_cast<size_t>(m.width) * 3 * static_cast<size_t>(m.height));
  for (int y = 0; y < m.height && y < pixels.height; ++y)
    std::memcpy(&m.rows[static_cast<size_t>(y) * m.width * 3], pixels.Pixel(0, y),
                static_cast<size_t>(std::min(m.width, pixels.width)) * 3);
  SDL_UpdateTexture(m.texture, nullptr, m.rows.data(), m.width * 3);
  SDL_RenderClear(m.renderer);
  SDL_RenderCopy(m.renderer, m.texture, nullptr, nullptr);
  SDL_RenderPresent(m.renderer);
}

bool SdlWindowHost::OnIdle() {
  Impl& m = *impl_;
  namespace ui = platform::ui;
  bool any = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    any = true;
    switch (e.type) {
      case SDL_QUIT: {
        HWND top = GetForegroundWindow();
        if (top && IsWindow(top)) PostMessage(top, WM_CLOSE, 0, 0);
        else PostQuitMessage(0);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          m.stylusDown = true;
          ui::StylusDown(e.button.x / m.scale, e.button.y / m.scale);
        }
        break;
      case SDL_MOUSEMOTION:
        if (m.stylusDown) ui::StylusMove(e.motion.x / m.scale, e.motion.y / m.scale);
        else ui::PointerMove(e.motion.x / m.scale, e.motion.y / m.scale);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && m.stylusDown) {
          m.stylusDown = false;
          ui::StylusUp(e.button.x / m.scale, e.button.y / m.scale);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        UINT key = PocketKey(e.key.keysym.sym, e.key.keysym.mod);
        if (!key) break;
        if (e.type == SDL_KEYDOWN) {
          ui::KeyDown(key);
          // Keys that make a character without a text event.
          if (key == VK_RETURN) ui::CharInput(L'\r');
          if (key == VK_BACK) ui::CharInput(L'\b');
          if (key == VK_ESCAPE) ui::CharInput(0x1B);
        } else {
          ui::KeyUp(key);
        }
        break;
      }
      case SDL_TEXTINPUT: {
        // UTF-8 text; the pocket programs take characters of the Latin range.
        const unsigned char* s = reinterpret_cast<const unsigned char*>(e.text.text);
        while (*s) {
          wchar_t c;
          if (*s < 0x80) c = *s++;
          else if ((*s & 0xE0) == 0xC0 && s[1]) c = static_cast<wchar_t>(((s[0] & 0x1F) << 6) | (s[1] & 0x3F)), s += 2;
          else { ++s; continue; }
          ui::CharInput(c);
        }
        break;
      }
    }
  }
  m.sound.Refill();
  Present();
  return any;
}

}  // namespace platform::host
