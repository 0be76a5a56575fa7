// The editor's per-user settings: an INI store of application "Pivolane" whose
// section and key names compare without regard to case.
#pragma once

#include <optional>

#include <QString>

#include "editor/strings/language.h"

namespace pivolane::editor {

// Every name and default of the store.
struct SettingNames {
  static constexpr const char* kApplication = "Pivolane";
  static constexpr const char* kReadSection = "Settings";
  // The commands that store a value write the section in lower case; both
  // spellings name the same section.
  static constexpr const char* kWriteSection = "settings";
  static constexpr const char* kLanguage = "Langue";
  static constexpr const char* kAutoUpdate = "Autoupdate";
  static constexpr int kAutoUpdateDefault = 1;
  // The update server: an FTP URL with the account, ending with "/". The
  // default lies in a domain reserved for examples: a real one is configured.
  static constexpr const char* kUpdateServer = "UpdateServer";
  static constexpr const char* kUpdateServerDefault =
      "ftp://pivolane:pivolane@update.pivolane.example/";
  // The base64 line of the publisher's minisign public key; by default the
  // key built in (the CMake cache variable PIVOLANE_UPDATE_PUBLIC_KEY).
  static constexpr const char* kUpdatePublicKey = "UpdatePublicKey";
  static const char* const kUpdatePublicKeyDefault;
  // A random identification of this installation for the update log.
  static constexpr const char* kInstallationId = "InstallationId";
  // The launcher's program file as it last registered the document type.
  static constexpr const char* kLauncher = "Launcher";
  // The cipher of a new show's password: 2 (strong encryption) unless the
  // user unticked it for 1 (XOR), which only hides the pictures.
  static constexpr const char* kCipherVersion = "CipherVersion";
  static constexpr int kCipherVersionDefault = 2;
};

class EditorSettings {
 public:
  // The store file of the current user (under XDG_CONFIG_HOME).
  static QString UserStorePath();

  explicit EditorSettings(QString iniPath) : path_(std::move(iniPath)) {}

  // "Langue" as stored; nothing when it is missing or empty.
  std::optional<QString> StoredLanguage() const;
  void SetLanguage(Language language);

  // "Autoupdate" taken as a number equals 1.
  bool AutoUpdateAtStart() const;
  // Stores "Autoupdate" as "1" or "0".
  void SetAutoUpdateAtStart(bool on);

  QString UpdateServer() const;
  // Empty when neither the setting nor the build gives a key.
  QString UpdatePublicKey() const;
  // Made of random bytes at the first call and stored; nothing personal.
  QString InstallationId();

  // "CipherVersion" as a number, 1 or 2; the default for anything else.
  int CipherVersion() const;
  void SetCipherVersion(int version);

  // Raw access, names compared without regard to case.
  std::optional<QString> Value(const QString& section, const QString& key) const;
  void SetValue(const QString& section, const QString& key, const QString& value);

  const QString& path() const { return path_; }

 private:
  QString path_;
};

}  // namespace pivolane::editor
