// SeriesTexts: the texts of a key series' first keys, kept in index order beside the keys in
// the table series_texts, a run of up to kPerRow texts to a row. The keys stay what the store
// reads and writes; these rows only spare a reading of the series at opening the walk along
// the keys, whose text order puts every key past the ones read among them
// ("ListItems100000" right after "ListItems10000"). The store writes them when it closes a
// file cleanly and trusts them only in a file found exactly as it left it then.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class SeriesTexts {
 public:
  static constexpr const char* kTable = "series_texts";
  // The row of the texts from index `first` on: for each, its length plus one as an unsigned
  // LEB128 number and its bytes, or a 0 for a key that held no text.
  static constexpr const char* kCreate =
      "CREATE TABLE series_texts(stem TEXT NOT NULL, first INTEGER NOT NULL, texts BLOB NOT "
      "NULL, PRIMARY KEY(stem, first)) STRICT";
  static constexpr std::size_t kPerRow = 1024;

  // The first `count` texts of `stem` as kept, into texts and held (each of `count` entries);
  // false when the rows hold fewer, and with *error set when they cannot be read or are not
  // as written.
  static bool Read(sqlite3* db, std::string_view stem, std::size_t count,
                   std::vector<std::string>& texts, std::vector<bool>& held, std::string* error);
  // Replaces the rows of `stem` from index `first` on (a multiple of kPerRow) with `texts`,
  // the texts of the keys from `first` on, `held` saying which keys held a text; inside the
  // caller's transaction.
  static bool Write(sqlite3* db, std::string_view stem, std::size_t first,
                    const std::vector<std::string>& texts, const std::vector<bool>& held,
                    std::string* error);
};
