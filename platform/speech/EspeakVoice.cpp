// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/speech/EspeakVoice.h"

#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <locale.h>

#include <condition_variable>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>

namespace {

// The synthesiser is loaded when the voice is first needed: it brings the desktop's sound
// libraries with it, which the program's start must not pay for.
struct EspeakLibrary {
  decltype(&espeak_ng_InitializePath) InitializePath;
  decltype(&espeak_ng_Initialize) Initialize;
  decltype(&espeak_ng_InitializeOutput) InitializeOutput;
  decltype(&espeak_ng_GetSampleRate) GetSampleRate;
  decltype(&espeak_ng_SetVoiceByName) SetVoiceByName;
  decltype(&espeak_ng_GetStatusCodeMessage) GetStatusCodeMessage;
  decltype(&espeak_ng_ClearErrorContext) ClearErrorContext;
  decltype(&espeak_ng_Terminate) Terminate;
  decltype(&espeak_SetSynthCallback) SetSynthCallback;
  decltype(&espeak_Synth) Synth;
};

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// Null, `why` saying why, when the library cannot be loaded.
const EspeakLibrary* LoadEspeak(std::string& why) {
  static EspeakLibrary table;
  void* library = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    why = dlerror();
    return nullptr;
  }
  const bool bound = Bind(library, "espeak_ng_InitializePath", table.InitializePath) &&
                     Bind(library, "espeak_ng_Initialize", table.Initialize) &&
                     Bind(library, "espeak_ng_InitializeOutput", table.InitializeOutput) &&
                     Bind(library, "espeak_ng_GetSampleRate", table.GetSampleRate) &&
                     Bind(library, "espeak_ng_SetVoiceByName", table.SetVoiceByName) &&
                     Bind(library, "espeak_ng_GetStatusCodeMessage", table.GetStatusCodeMessage) &&
                     Bind(library, "espeak_ng_ClearErrorContext", table.ClearErrorContext) &&
                     Bind(library, "espeak_ng_Terminate", table.Terminate) &&
                     Bind(library, "espeak_SetSynthCallback", table.SetSynthCallback) &&
                     Bind(library, "espeak_Synth", table.Synth);
  if (!bound) {
    why = dlerror();
    return nullptr;
  }
  return &table;
}

std::string WithDetail(const std::string& reason, const std::string& detail) {
  return detail.empty() ? reason : reason + " (détail : " + detail + ")";
}

// The utterance the worker is making; only the worker thread touches it.
SpeechStream* making = nullptr;

// The synthesiser's callback, on the worker thread: a chunk of sound and the events in it.
// Returns 1 to stop the utterance.
int SoundMade(short* samples, int count, espeak_EVENT* events) {
  SpeechStream* stream = making;
  if (!stream) return 1;
  for (espeak_EVENT* event = events; event && event->type != espeakEVENT_LIST_TERMINATED; ++event)
    if (event->type == espeakEVENT_WORD)
      stream->AddWord({event->text_position, event->length, event->sample});
  if (samples && count > 0) stream->Append(samples, size_t(count));
  return stream->Cancelled() ? 1 : 0;
}

}  // namespace

struct EspeakVoice::Worker {
  std::mutex mutex;
  std::condition_variable wake;
  // The next utterance to make, and the one being made.
  std::string text;
  std::shared_ptr<SpeechStream> next, current;
  bool stopping = false;
  // Set by the worker before the voice's constructor returns, read-only afterwards.
  int sampleRate = 0;
  std::string problem;
  const EspeakLibrary* espeak = nullptr;
  std::thread thread;

  // This thread's own character type (UTF-8), given back when the thread ends.
  locale_t threadType = locale_t(0);

  void ReleaseThreadType() {
    if (!threadType) return;
    uselocale(LC_GLOBAL_LOCALE);
    freelocale(threadType);
    threadType = locale_t(0);
  }

  // Loads and starts the library on this thread; fills `problem` when it cannot.
  void Start() {
    std::string detail;
    espeak = LoadEspeak(detail);
    if (!espeak) {
      problem = WithDetail("la bibliothèque de synthèse vocale espeak-ng est introuvable", detail);
      return;
    }
    // The library sets the process's character type to UTF-8 as it starts: the program's own
    // setting is put back, and this thread alone keeps the library's.
    if (const locale_t base = duplocale(LC_GLOBAL_LOCALE)) {
      threadType = newlocale(LC_CTYPE_MASK, "C.UTF-8", base);
      if (threadType)
        uselocale(threadType);
      else
        freelocale(base);
    }
    const std::string programType = setlocale(LC_CTYPE, nullptr);
    espeak->InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak->Initialize(&context);
    setlocale(LC_CTYPE, programType.c_str());
    if (context) espeak->ClearErrorContext(&context);
    if (status != ENS_OK) {
      problem = WithDetail("les données de la synthèse vocale manquent", Message(status));
      return;
    }
    status = espeak->InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status == ENS_OK) status = espeak->SetVoiceByName("fr");
    if (status != ENS_OK) {
      problem =
          WithDetail("la voix française de la synthèse vocale est introuvable", Message(status));
      return;
    }
    espeak->SetSynthCallback(&SoundMade);
    sampleRate = espeak->GetSampleRate();
  }

  std::string Message(espeak_ng_STATUS status) const {
    char message[512] = "";
    espeak->GetStatusCodeMessage(status, message, sizeof message);
    return message;
  }

  // The worker thread: starts the library, then makes each utterance asked for in turn.
  void Run(std::promise<void>& started) {
    Start();
    const bool speaks = problem.empty();
    started.set_value();
    if (!speaks) {
      ReleaseThreadType();
      return;
    }
    for (;;) {
      std::string utterance;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return stopping || next; });
        if (stopping) break;
        current = std::move(next);
        next.reset();
        utterance = std::move(text);
      }
      making = current.get();
      espeak->Synth(utterance.c_str(), utterance.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                    nullptr, nullptr);
      making = nullptr;
      std::lock_guard<std::mutex> lock(mutex);
      current->Finish();
      current.reset();
    }
    espeak->Terminate();
    ReleaseThreadType();
  }
};

EspeakVoice::EspeakVoice() : worker_(new Worker) {
  std::promise<void> started;
  std::future<void> done = started.get_future();
  worker_->thread =
      std::thread([this, started = std::move(started)]() mutable { worker_->Run(started); });
  done.wait();
  if (!worker_->problem.empty())
    std::fprintf(stderr, "Lecture à voix haute impossible : %s\n", worker_->problem.c_str());
}

EspeakVoice::~EspeakVoice() {
  {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->stopping = true;
    if (worker_->next) worker_->next->Cancel();
    if (worker_->current) worker_->current->Cancel();
  }
  worker_->wake.notify_one();
  worker_->thread.join();
}

std::shared_ptr<SpeechStream> EspeakVoice::Speak(const std::string& utf8Text) {
  if (!worker_->problem.empty()) return nullptr;
  auto stream = std::make_shared<SpeechStream>();
  {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    if (worker_->next) worker_->next->Cancel();
    if (worker_->current) worker_->current->Cancel();
    worker_->next = stream;
    worker_->text = utf8Text;
  }
  worker_->wake.notify_one();
  return stream;
}

int EspeakVoice::SampleRate() const {
  return worker_->sampleRate;
}

const std::string& EspeakVoice::Problem() const {
  return worker_->problem;
}

EspeakVoice& FrenchVoice() {
  static EspeakVoice voice;
  return voice;
}
