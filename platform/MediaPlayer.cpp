#include "platform/MediaPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <memory>

#include "platform/files/FilePaths.h"

namespace {

// The process's one audio output: SDL's audio subsystem and the mixer's device, started on
// first need and shut down when the program ends.
class AudioOutput {
 public:
  static AudioOutput& Instance() {
    static AudioOutput output;
    return output;
  }

  // Starts SDL audio (only audio: SDL must not take over SIGINT and SIGTERM); false when
  // the system has no usable audio driver.
  bool InitAudio() {
    if (!audioStarted_) {
      SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return audioStarted_;
  }

  // Opens the mixer's device; throws MediaError with SDL's message when it cannot.
  void OpenDevice() {
    if (deviceOpen_) return;
    if (!InitAudio()) throw MediaError(SDL_GetError());
    Mix_Init(MIX_INIT_FLAC | MIX_INIT_MOD | MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_MID);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0)
      throw MediaError(Mix_GetError());
    deviceOpen_ = true;
  }

  bool DeviceOpen() const { return deviceOpen_; }

  ~AudioOutput() {
    if (deviceOpen_) {
      Mix_HaltMusic();
      Mix_CloseAudio();
      Mix_Quit();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  AudioOutput() = default;
  bool audioStarted_ = false;
  bool deviceOpen_ = false;
};

struct MusicDeleter {
  void operator()(Mix_Music* music) const {
    Mix_HaltMusic();
    Mix_FreeMusic(music);
  }
};

}  // namespace

struct TMediaPlayer::Impl {
  std::unique_ptr<Mix_Music, MusicDeleter> music;
};

TMediaPlayer::TMediaPlayer() : impl_(new Impl) {
  // Created first, so the audio output outlives every player.
  AudioOutput::Instance();
}

TMediaPlayer::~TMediaPlayer() {
  delete impl_;
}

void TMediaPlayer::Open() {
  impl_->music.reset();
  const std::string path = ResolveStoryPath(fileName_);
  // The mixer opens files with a blocking read: a FIFO or a device would hang it.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw MediaError("Fichier son illisible : " + path);
  AudioOutput::Instance().OpenDevice();
  Mix_Music* music = Mix_LoadMUS(path.c_str());
  if (!music) throw MediaError(Mix_GetError());
  impl_->music.reset(music);
}

void TMediaPlayer::Play() {
  if (!impl_->music) throw MediaError("Aucun périphérique MCI ouvert");
  Mix_PlayMusic(impl_->music.get(), 0);
}

void TMediaPlayer::Stop() {
  if (impl_->music) Mix_HaltMusic();
}

bool TMediaPlayer::IsOpen() const {
  return impl_->music != nullptr;
}

int WaveOutDeviceCount() {
  AudioOutput& output = AudioOutput::Instance();
  if (!output.InitAudio()) return 0;
  const int count = SDL_GetNumAudioDevices(0);
  if (count >= 0) return count;
  // The driver cannot list its devices: there is one if the default device opens.
  if (output.DeviceOpen()) return 1;
  SDL_AudioSpec wanted{};
  wanted.freq = MIX_DEFAULT_FREQUENCY;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) return 0;
  SDL_CloseAudioDevice(device);
  return 1;
}
