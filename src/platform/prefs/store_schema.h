// The schema objects that may live in the preference store's database file: the store's own
// table, and the tables and indexes that other parts of the app keep in the same file, each
// declared here by the part that creates it. Opening the store treats any other object as
// damage: an object the app did not create, such as a trigger that throws writes away, would
// change what the app's own reads and writes do.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class StoreSchema {
 public:
  // The store's own key/value table.
  static constexpr const char* kPrefsTable = "prefs";

  // Declares the store's own table.
  StoreSchema();

  StoreSchema& AddTable(std::string name);
  // A table that the store itself creates when it is missing, with exactly the CREATE TABLE
  // statement `sql`; a table of that name made by any other statement is damage.
  StoreSchema& AddTable(std::string name, std::string sql);
  StoreSchema& AddIndex(std::string name, std::string table);
  // Keys that start with `stem` (a numbered series such as the diary's lines) stay in the file
  // until they are asked for, and are read as a series in one query; a long series then costs
  // no memory of the store's and no time at opening.
  StoreSchema& AddKeySeries(std::string stem);
  // The same for a series that is read from its first key at every opening, as many keys as
  // the int under `countKey` says and at most `mostRead`: the store keeps those keys' texts in
  // one piece at a clean close (in the table of SeriesTexts, which this declares), so that the
  // next opening of the file as it was left reads them without walking the keys.
  StoreSchema& AddKeySeries(std::string stem, std::string countKey, std::size_t mostRead);
  const std::vector<std::string>& KeySeries() const { return keySeries_; }
  struct ReadSeries {
    std::string stem;
    std::string countKey;
    std::size_t mostRead = 0;
  };
  const std::vector<ReadSeries>& SeriesRead() const { return seriesRead_; }
  // The read series of `stem`, or null.
  const ReadSeries* SeriesReadOf(std::string_view stem) const;

  // Whether a row of sqlite_schema (its type, name and tbl_name) is an object the app creates.
  // SQLite's own bookkeeping (tables and indexes named sqlite_...) always is.
  bool Declares(std::string_view type, std::string_view name, std::string_view table) const;

  // The tables declared with their statement, which the store creates and checks.
  struct CreatedTable {
    std::string name;
    std::string sql;
  };
  const std::vector<CreatedTable>& CreatedTables() const { return created_; }

 private:
  struct Object {
    std::string type;
    std::string name;
    std::string table;
  };
  std::vector<Object> objects_;
  std::vector<CreatedTable> created_;
  std::vector<std::string> keySeries_;
  std::vector<ReadSeries> seriesRead_;
};
