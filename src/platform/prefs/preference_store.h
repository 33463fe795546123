// The persistent key-value preference store that the app's components read and write.
// Keys are typed (int, float or text). A missing key, or a key holding another type, reads
// as 0, 0.0 or the empty text. Writes land in memory at once and reach the disk only at
// Commit(), which the engine calls once at the end of every frame and at quit, so a crash
// leaves the store as after some frame's commit.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using PrefValue = std::variant<int, float, std::string>;

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual int GetInt(const std::string& key) const = 0;
  virtual float GetFloat(const std::string& key) const = 0;
  virtual std::string GetString(const std::string& key) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  // Writes texts[i] under `stem` followed by firstKey + (i - from), for every i in [from, to),
  // without first reading what the keys held: for a writer that knows they changed (a long
  // series rewritten from some key on). The store may hold the texts shared until its next
  // commit instead of copying them; what any read sees afterwards is as after SetString.
  virtual void WriteTexts(std::string_view stem, std::size_t firstKey,
                          std::shared_ptr<const std::vector<std::string>> texts, std::size_t from,
                          std::size_t to);
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;

  // The stored value with its type, or nothing when the key is missing.
  virtual std::optional<PrefValue> Find(const std::string& key) const = 0;

  // The texts of the keys `stem`0, `stem`1, ... (`count` of them) read at once into `texts`;
  // a key that is missing or holds no text reads as empty. The result says, for each index,
  // whether its key held a text.
  virtual std::vector<bool> ReadTexts(std::string_view stem, std::size_t count,
                                      std::vector<std::string>& texts) const = 0;

  // Writes every key changed since the last commit in one transaction. Does nothing when
  // nothing changed. On failure the error log gets a line, the changes stay pending for
  // the next commit, and the result is false.
  virtual bool Commit() = 0;

  // Whether the disk has no space for the changes: the store then shows what it read and
  // keeps every change in memory until a commit finds space again.
  virtual bool WaitingForSpace() const { return false; }
  // Whether commits keep failing for another reason (more than once in a row, and none has
  // worked since): the changes are kept in memory, and lost if the app ends before one works.
  virtual bool FailingToSave() const { return false; }
};
