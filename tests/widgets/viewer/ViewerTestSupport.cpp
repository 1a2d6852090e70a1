// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewerTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPointingDevice>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include "platform/Application.h"
#include "platform/PicShow.h"

// Supplies what the viewer tests share: a player that logs its calls instead of making sound, a
// temporary story folder with pictures and sounds, the base fixture, and simulated input. SetUp
// captures reported errors, writes the standard files and fills `story`; ShowViewer then builds
// the form on demand, and TearDown removes it. The player tracks whether a file is open and
// whether something plays. Its calls are logged before they take effect, so a failed Open appears
// in the log too.
void CountingPlayer::Open() {
  calls.push_back("Open " + FileName());
  open_ = false;
  playing_ = false;
  if (failOpen) throw MediaError("Le fichier " + FileName() + " ne peut pas être lu.");
  open_ = true;
}

void CountingPlayer::Play() {
  calls.push_back("Play");
  // Playing without an open file is logged but starts nothing.
  playing_ = open_;
  if (onPlay) onPlay();
}

// Neither closes the file nor reports an end, so Play can follow without another Open.
void CountingPlayer::Stop() {
  calls.push_back("Stop");
  playing_ = false;
}

void CountingPlayer::PlayVoice(std::shared_ptr<SpeechStream> stream, int sampleRate) {
  calls.push_back("Voice " + std::to_string(sampleRate));
  voice = std::move(stream);
  samplesPlayed = 0;
  // Tests the member because `stream` has been moved from. A null stream leaves the player
  // stopped.
  playing_ = voice != nullptr;
}

void CountingPlayer::End() {
  if (!playing_) return;
  // Cleared before the notification, so a listener finds the player stopped, and anything it
  // starts in response is not overwritten.
  playing_ = false;
  NotifyEnded();
}

StoryFiles::StoryFiles() {
  // EXPECT is used because an ASSERT cannot return from a constructor.
  EXPECT_TRUE(dir_.isValid());
}

std::string StoryFiles::Folder() const {
  // The closing slash lets callers append a relative name directly.
  return dir_.path().toStdString() + "/";
}

void StoryFiles::WriteStory(const std::vector<PageRecord>& pages) {
  std::vector<std::string> lines = {"[TITLE]", "Histoire de test", "[PAGECOUNT]",
                                    std::to_string(pages.size()), ""};
  for (size_t i = 0; i < pages.size(); ++i) {
    const PageRecord& page = pages[i];
    // A record has a header numbered from 1 and six fields in fixed order. An empty field still
    // writes its line, which keeps the following ones in place.
    lines.insert(lines.end(), {"[ITEM_" + std::to_string(i + 1) + "]", page.picture, page.sound,
                               page.reserved, page.line1, page.line2, page.line3});
  }
  WriteLines(lines);
}

void StoryFiles::WriteLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteBytes("histoire.krn", text);
}

void StoryFiles::WriteBytes(const std::string& relative, const std::string& bytes) {
  const QString path = QString::fromStdString(Path(relative));
  // Creates missing subfolders. A failed ASSERT leaves only this function, and the caller carries
  // on.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void StoryFiles::WritePicture(const std::string& relative, const QColor& color) {
  const QString path = QString::fromStdString(Path(relative));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QImage page(800, 600, QImage::Format_RGB32);
  page.fill(color);
  // Qt picks the image format from the file extension.
  ASSERT_TRUE(page.save(path));
}

namespace {
template <typename T>
void Append(std::string& out, T value) {
  // The type given at the call fixes the field's width: a `quint16` of 1 becomes the bytes 01 00
  // on any host.
  value = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
}  // namespace

// A tenth of a second of an 8 kHz, 8-bit mono tone.
void StoryFiles::WriteSound(const std::string& relative) {
  std::string samples;
  // A square wave around 0x80, the silent level of unsigned 8-bit sound. It repeats every 16
  // samples, so 8000 samples a second give 500 Hz.
  for (int i = 0; i < 800; ++i) samples += static_cast<char>(i % 16 < 8 ? 0x60 : 0xa0);
  std::string wav = "RIFF";
  // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for the
  // data header and 800 samples, 836 in total.
  Append<quint32>(wav, 36 + static_cast<quint32>(samples.size()));
  wav += "WAVEfmt ";
  Append<quint32>(wav, 16);
  Append<quint16>(wav, 1);     // PCM
  Append<quint16>(wav, 1);     // mono
  Append<quint32>(wav, 8000);  // samples per second
  Append<quint32>(wav, 8000);  // bytes per second
  Append<quint16>(wav, 1);     // block align
  Append<quint16>(wav, 8);     // bits per sample
  wav += "data";
  Append<quint32>(wav, static_cast<quint32>(samples.size()));
  WriteBytes(relative, wav + samples);
}

CurrentStory StoryFiles::Story(int pageCount) const {
  CurrentStory story;
  story.ProgramFolder = Folder();
  story.StoryFile = Path("histoire.krn");
  story.StoryFolder = Folder();
  story.PageCount = pageCount;
  story.PageNumber = 1;
  story.SoundDevicePresent = true;
  story.PageHasSound = true;
  return story;
}

std::vector<PageRecord> StandardPages() {
  std::vector<PageRecord> pages;
  const char* const pictures[] = {"page1.bmp", "page2.png", "page3.bmp"};
  for (int n = 1; n <= 3; ++n) {
    const std::string number = std::to_string(n);
    // The escape \xE9 ends at the "t", which is not a hexadecimal digit, so it stays a single
    // byte.
    pages.push_back({pictures[n - 1], "page" + number + ".wav", number,
                     "Page " + number + " : il \xE9tait une fois", "ligne 2 page " + number,
                     "ligne 3 page " + number});
  }
  return pages;
}

void WriteStandardFiles(StoryFiles& files) {
  files.WriteStory(StandardPages());
  files.WritePicture("page1.bmp", kPage1Color);
  files.WritePicture("page2.png", kPage2Color);
  files.WritePicture("page3.bmp", kPage3Color);
  for (int n = 1; n <= 3; ++n) files.WriteSound("page" + std::to_string(n) + ".wav");
}

void ViewerTest::SetUp() {
  Application::SetErrorReporter([this](const QString& message) { errors << message; });
  WriteStandardFiles(files);
  story = files.Story(3);
}

void ViewerTest::TearDown() {
  // The form goes first, while the reporter and the fixture members it uses still exist. The
  // reporter captures this fixture and must be cleared before it is destroyed.
  form.reset();
  Application::SetErrorReporter({});
}

void ViewerTest::CreateForm() {
  form = std::make_unique<TForm2>(story, player, screen);
}

void ViewerTest::ShowViewer() {
  // An existing form is kept, which lets a test prepare it with CreateForm or show it again after
  // it was hidden.
  if (!form) CreateForm();
  form->show();
  QCoreApplication::processEvents();
}

void ViewerTest::MakeTransitionsQuick() {
  form->Pic->SetDelay(1);
}

QColor ViewerTest::PicPixel(int x, int y) const {
  return form->Pic->grab().toImage().pixelColor(x, y);
}

struct EveryPass::Impl {
  QTimer timer;
};

EveryPass::EveryPass(std::function<bool()> action) : impl_(std::make_unique<Impl>()) {
  impl_->timer.setInterval(0);
  // The callback captures `this`, so the object must stay in place. Destroying it destroys the
  // timer, which ends the connection.
  QObject::connect(&impl_->timer, &QTimer::timeout, [this, action] {
    if (action()) impl_->timer.stop();
  });
  impl_->timer.start();
}

// Defined here, where `Impl` is complete, as its unique_ptr requires.
EveryPass::~EveryPass() = default;

void PostKey(QWidget* target, int qtKey, bool autoRepeat) {
  // The event is delivered later by the event loop, which also deletes it, so it must be allocated
  // on the heap.
  QCoreApplication::postEvent(
      target, new QKeyEvent(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(), autoRepeat));
}

void Drag(QWidget* page, Input input, QPoint from, QPoint to) {
  if (input == Input::Mouse) {
    QTest::mousePress(page, Qt::LeftButton, {}, from);
    QTest::mouseMove(page, (from + to) / 2);
    QTest::mouseMove(page, to);
    QTest::mouseRelease(page, Qt::LeftButton, {}, to);
    return;
  }
  // One touch device is created on first use and shared by later drags.
  static QPointingDevice* const finger = QTest::createTouchDevice();
  // The temporary returned by `touchEvent` sends its event when the statement ends, so press,
  // moves and release arrive separately. The point number 0 ties them to the same finger.
  QTest::touchEvent(page, finger).press(0, from, page);
  QTest::touchEvent(page, finger).move(0, (from + to) / 2, page);
  QTest::touchEvent(page, finger).move(0, to, page);
  QTest::touchEvent(page, finger).release(0, to, page);
}
