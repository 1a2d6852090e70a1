// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MediaPlayer.h"

#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/NarrationFile.h"
#include "platform/SoundLibraries.h"
#include "platform/VoicePlayback.h"
#include "platform/files/FilePaths.h"

namespace {

// Music exists only once the mixer is loaded.
struct MusicDeleter {
  void operator()(Mix_Music* music) const {
    Mixer()->HaltMusic();
    Mixer()->FreeMusic(music);
  }
};
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

void SDLCALL MusicStopped();

// The sound output cannot be started: the sound system's words come after, as a detail.
[[noreturn]] void NoOutput(const char* detail) {
  std::string message = "Impossible d'ouvrir la sortie son";
  if (detail && *detail) message += std::string(" (détail : ") + detail + ")";
  throw MediaError(message);
}

// The process's one audio output: SDL's audio subsystem and the mixer's device, started on
// first need and shut down when the program ends. While nothing plays the device is closed,
// since SDL's audio thread would otherwise go on mixing silence; the players then load their
// file again when they next play.
class AudioOutput {
 public:
  static AudioOutput& Instance() {
    static AudioOutput output;
    return output;
  }

  // Starts SDL audio (only audio: SDL must not take over SIGINT and SIGTERM); false when
  // the system has no usable audio driver.
  bool InitAudio() {
    if (!audioStarted_ && Sdl()) {
      Sdl()->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      audioStarted_ = Sdl()->InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return audioStarted_;
  }

  // Opens the mixer's device; throws MediaError, the sound system's message (the loader's
  // when a library is missing) as its detail, when it cannot.
  void OpenDevice() {
    if (deviceOpen_) return;
    if (!InitAudio()) NoOutput(Sdl() ? Sdl()->GetError() : dlerror());
    const MixerLibrary* mixer = Mixer();
    if (!mixer) NoOutput(dlerror());
    if (!mixerStarted_) {
      mixer->Init(MIX_INIT_FLAC | MIX_INIT_MOD | MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_MID);
      mixerStarted_ = true;
    }
    if (mixer->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0)
      NoOutput(Sdl()->GetError());
    deviceOpen_ = true;
  }

  bool DeviceOpen() const { return deviceOpen_; }

  // Music is loaded for the open device: the players' music is freed before it closes.
  void AddPlayer(MusicPtr* music) { players_.push_back(music); }
  void RemovePlayer(MusicPtr* music) {
    players_.erase(std::remove(players_.begin(), players_.end(), music), players_.end());
  }

  // Called before music starts: once it stops, by its end or by a halt, the application's
  // event loop is asked to close the device. Without an application the device stays open.
  void WatchForSilence() {
    if (!QCoreApplication::instance()) return;
    if (!watching_) {
      // The hook must be gone before the application is: it posts to it.
      qAddPostRoutine(&ApplicationEnding);
      watching_ = true;
    }
    Mixer()->HookMusicFinished(&MusicStopped);
  }

  // The player whose Play started the music now on the device; `ended` runs once that music
  // has played to its end. Forget drops it when the player stops or replaces its music.
  void Started(const void* player, std::function<void()> ended) {
    player_ = player;
    ended_ = std::move(ended);
  }
  void Forget(const void* player) {
    if (player_ != player) return;
    player_ = nullptr;
    ended_ = nullptr;
  }
  // The music or the voice that `player` started still plays.
  bool Playing(const void* player) const {
    return player_ == player && deviceOpen_ && SomethingPlays();
  }
  static bool SomethingPlays() { return Mixer()->PlayingMusic() || voice_playback::Playing(); }

  // On the application's thread, after the mixer said that music stopped: if the music that
  // a player started is no longer playing, it played to its end (a Stop would have made it
  // forget it first), unless it was a voice whose making was given up; then the device closes
  // unless music plays again.
  void OnMusicStopped() {
    std::function<void()> ended;
    if (player_ && !Playing(player_)) {
      if (!voice_playback::GivenUp()) ended = std::move(ended_);
      Forget(player_);
    }
    CloseIfSilent();
    if (ended) ended();
  }

  // Closes the device unless music plays (it may have started again since it stopped).
  void CloseIfSilent() {
    if (!deviceOpen_ || SomethingPlays()) return;
    voice_playback::Halt();
    for (MusicPtr* music : players_) music->reset();
    Mixer()->HookMusicFinished(nullptr);
    Mixer()->CloseAudio();
    deviceOpen_ = false;
  }

  ~AudioOutput() {
    if (deviceOpen_) {
      Mixer()->HookMusicFinished(nullptr);
      voice_playback::Halt();
      Mixer()->HaltMusic();
      Mixer()->CloseAudio();
    }
    if (mixerStarted_) Mixer()->Quit();
    if (audioStarted_) Sdl()->QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  AudioOutput() = default;

  static void ApplicationEnding() {
    AudioOutput& output = Instance();
    // Takes the device's lock: once it returns, the hooks neither run nor will run.
    if (output.deviceOpen_) {
      Mixer()->HookMusicFinished(nullptr);
      voice_playback::Halt();
    }
    output.watching_ = false;
  }

  bool audioStarted_ = false;
  bool mixerStarted_ = false;
  bool deviceOpen_ = false;
  bool watching_ = false;
  std::vector<MusicPtr*> players_;
  const void* player_ = nullptr;
  std::function<void()> ended_;
};

// The mixer's hook: runs with the device locked, mostly on SDL's audio thread, where the
// device cannot be closed. The application's thread does it.
void SDLCALL MusicStopped() {
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app, [] { AudioOutput::Instance().OnMusicStopped(); }, Qt::QueuedConnection);
}

// The mixer's type for a file's extension, as it guesses it when it opens a file by name;
// MUS_NONE lets it look at the content.
Mix_MusicType TypeOfExtension(const std::string& path) {
  const size_t dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return MUS_NONE;
  const char* ext = path.c_str() + dot + 1;
  const auto is = [ext](std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (strcasecmp(ext, name) == 0) return true;
    return false;
  };
  if (is({"wav"})) return MUS_WAV;
  if (is({"mid", "midi", "kar"})) return MUS_MID;
  if (is({"ogg"})) return MUS_OGG;
  if (is({"opus"})) return MUS_OPUS;
  if (is({"flac"})) return MUS_FLAC;
  if (is({"mpg", "mpeg", "mp3", "mad"})) return MUS_MP3;
  return MUS_NONE;
}

}  // namespace

struct TMediaPlayer::Impl {
  // The open file's bytes, which the mixer reads as it plays: they outlive its music.
  std::string sound;
  MusicPtr music;
  // The open file; its music may have been freed with the device, while nothing played.
  std::string path;

  // Opens the device and loads `file`, whose bytes are `bytes`; throws MediaError, nothing
  // open afterwards.
  void Load(const std::string& file, std::string bytes) {
    music.reset();
    path.clear();
    sound = std::move(bytes);
    AudioOutput::Instance().OpenDevice();
    SDL_RWops* source = Sdl()->RWFromConstMem(sound.data(), int(sound.size()));
    Mix_Music* loaded =
        source ? Mixer()->LoadMUSType_RW(source, TypeOfExtension(file), 1) : nullptr;
    if (!loaded) {
      sound.clear();
      NotASound(file, Sdl()->GetError());
    }
    music.reset(loaded);
    path = file;
  }
};

TMediaPlayer::TMediaPlayer() : impl_(new Impl) {
  // Created first, so the audio output outlives every player.
  AudioOutput::Instance().AddPlayer(&impl_->music);
}

TMediaPlayer::~TMediaPlayer() {
  AudioOutput::Instance().Forget(this);
  AudioOutput::Instance().RemovePlayer(&impl_->music);
  delete impl_;
}

void TMediaPlayer::Open() {
  AudioOutput::Instance().Forget(this);
  if (voice_playback::Halt()) MusicStopped();
  impl_->music.reset();
  impl_->path.clear();
  struct stat st;
  const std::string path = !resolved_.empty() && lstat(resolved_.c_str(), &st) == 0
                               ? resolved_
                               : ResolveStoryPath(fileName_);
  impl_->Load(path, ReadNarrationFile(path));
}

void TMediaPlayer::Play() {
  if (impl_->path.empty()) throw MediaError("Aucun périphérique MCI ouvert");
  if (!impl_->music) impl_->Load(std::string(impl_->path), std::move(impl_->sound));
  AudioOutput::Instance().Forget(this);
  if (voice_playback::Halt()) MusicStopped();
  AudioOutput::Instance().WatchForSilence();
  if (Mixer()->PlayMusic(impl_->music.get(), 0) == 0)
    AudioOutput::Instance().Started(this, [this] { NotifyEnded(); });
}

void TMediaPlayer::Stop() {
  AudioOutput::Instance().Forget(this);
  if (impl_->music) Mixer()->HaltMusic();
  // The mixer says nothing of a voice taken off: the device closes the same way.
  if (voice_playback::Halt()) MusicStopped();
}

void TMediaPlayer::PlayVoice(std::shared_ptr<SpeechStream> voice, int sampleRate) {
  AudioOutput& output = AudioOutput::Instance();
  output.Forget(this);
  if (!voice || sampleRate <= 0) {
    Stop();
    return;
  }
  output.OpenDevice();
  if (Mixer()->PlayingMusic()) Mixer()->HaltMusic();
  output.WatchForSilence();
  if (!voice_playback::Start(std::move(voice), sampleRate, &MusicStopped)) {
    MusicStopped();  // the device closes again
    NoOutput(Sdl()->GetError());
  }
  output.Started(this, [this] { NotifyEnded(); });
}

int64_t TMediaPlayer::PlayedSamples() const {
  return voice_playback::PlayedSamples();
}

bool TMediaPlayer::IsPlaying() const {
  return AudioOutput::Instance().Playing(this);
}

void TMediaPlayer::NotifyEnded() {
  if (onEnded_) onEnded_();
}

bool TMediaPlayer::IsOpen() const {
  return !impl_->path.empty();
}

bool AudioDeviceOpen() {
  return AudioOutput::Instance().DeviceOpen();
}

namespace {

int CountSoundDevices() {
  AudioOutput& output = AudioOutput::Instance();
  if (!output.InitAudio()) return 0;
  const int count = Sdl()->GetNumAudioDevices(0);
  if (count >= 0) return count;
  // The driver cannot list its devices: there is one if the default device opens.
  if (output.DeviceOpen()) return 1;
  SDL_AudioSpec wanted{};
  wanted.freq = MIX_DEFAULT_FREQUENCY;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  const SDL_AudioDeviceID device = Sdl()->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) return 0;
  Sdl()->CloseAudioDevice(device);
  return 1;
}

std::future<int>& EarlyCount() {
  static std::future<int> count;
  return count;
}

}  // namespace

void StartCountingSoundDevices() {
  if (EarlyCount().valid()) return;
  EarlyCount() = std::async(std::launch::async, [] {
    const int count = CountSoundDevices();
    // SDL keeps each thread's error text in storage of that thread, which it frees only when
    // asked: this thread ends here.
    if (Sdl() && Sdl()->TLSCleanup) Sdl()->TLSCleanup();
    return count;
  });
}

int WaveOutDeviceCount() {
  // The count started early is the answer of the first call; later calls count again.
  if (EarlyCount().valid()) return EarlyCount().get();
  return CountSoundDevices();
}
