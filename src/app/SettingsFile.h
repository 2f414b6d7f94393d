// The settings file: INI text held in memory (TMemIniFile) and written back safely (TMyMemIniFile).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// INI text as lines: "[Section]" headers and "Key=Value" entries; any other line (comments,
// keys without "=") is kept as it is. Section and key names ignore ASCII case; a section that
// appears more than once counts as one.
class TMemIniFile {
public:
  TMemIniFile() = default;
  explicit TMemIniFile(const std::string& Text) { SetText(Text); }
  virtual ~TMemIniFile() = default;

  // Carriage returns at line ends are dropped; the text is written with line feeds.
  void SetText(const std::string& Text);
  std::string Text() const;

  // The "Key=Value" lines of the section, in order.
  std::vector<std::string> ReadSectionValues(const std::string& Section) const;
  // The value of the section's first entry named Key, trimmed; Default when there is none.
  std::string ReadString(const std::string& Section, const std::string& Key, const std::string& Default) const;
  // Raises EConvertError for a line break in any of the three texts.
  void WriteString(const std::string& Section, const std::string& Key, const std::string& Value);
  void EraseSection(const std::string& Section);

private:
  struct TSection {
    std::string Header;  // the line as read; empty for the lines before the first section
    std::vector<std::string> Lines;
  };
  std::vector<TSection> FSections;
};

// A settings file read whole when opened. Changes go through Change, which applies them at once
// and records them; UpdateFile replays them, under a lock, onto the file as it is on disk then
// (so what other programs or another editor wrote meanwhile stays), and replaces the file
// through a synced temporary file. A file that is not a readable regular file of sane size is
// never written; an empty FileName keeps everything in memory.
class TMyMemIniFile : public TMemIniFile {
public:
  explicit TMyMemIniFile(std::string FileName);

  const std::string& FileName() const { return FFileName; }
  // False when the file exists but could not be read; such a file is left alone.
  bool Writable() const { return FWritable; }
  void Change(std::function<void(TMemIniFile&)> Edit);
  // Raises the write error; nothing is written when nothing changed or the file is left alone.
  void UpdateFile();

private:
  std::string FFileName;
  bool FWritable = true;
  std::vector<std::function<void(TMemIniFile&)>> FChanges;
};

// The value of HOME, or empty when it is unset or not an absolute path.
std::string ApplicationSettingsDir();
// The file "." + Name in ApplicationSettingsDir (no file: in memory only when there is none).
std::unique_ptr<TMyMemIniFile> GetIniFile(const std::string& Name);
