/*
 * Collects what a store file may hold and answers whether an object found there was declared.
 * Every table and index goes into objects_, which Declares searches; a table given with its SQL
 * also goes into created_, for the check of its statement. The add methods return the schema
 * itself, so declarations can be chained.
 */
#include "platform/prefs/store_schema.h"

#include <algorithm>
#include <cctype>

#include "platform/prefs/series_texts.h"

namespace {

// SQLite compares object names without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// SQLite reserves the prefix for its own objects: "sqlite_stat1" passes, while the bare seven
// characters do not.
bool IsInternal(std::string_view type, std::string_view name) {
  return (type == "table" || type == "index") && name.size() > 7 &&
         SameName(name.substr(0, 7), "sqlite_");
}

}  // namespace

StoreSchema::StoreSchema() {
  AddTable(kPrefsTable);
}

StoreSchema& StoreSchema::AddTable(std::string name) {
  // A table's own row in sqlite_schema repeats its name as tbl_name, so both fields get it; the
  // copy must come before the move.
  std::string table = name;
  objects_.push_back({"table", std::move(name), std::move(table)});
  return *this;
}

StoreSchema& StoreSchema::AddTable(std::string name, std::string sql) {
  created_.push_back({name, std::move(sql)});
  return AddTable(std::move(name));
}

StoreSchema& StoreSchema::AddIndex(std::string name, std::string table) {
  objects_.push_back({"index", std::move(name), std::move(table)});
  return *this;
}

StoreSchema& StoreSchema::AddKeySeries(std::string stem) {
  keySeries_.push_back(std::move(stem));
  return *this;
}

StoreSchema& StoreSchema::AddKeySeries(std::string stem, std::string countKey,
                                       std::size_t mostRead) {
  if (seriesRead_.empty()) {
    AddTable(SeriesTexts::kTable, SeriesTexts::kCreate);
  }
  seriesRead_.push_back({stem, std::move(countKey), mostRead});
  return AddKeySeries(std::move(stem));
}

// The pointer goes into seriesRead_, so adding another such series can invalidate it. ReadTexts
// takes its distance from the first element as the series' index.
const StoreSchema::ReadSeries* StoreSchema::SeriesReadOf(std::string_view stem) const {
  for (const ReadSeries& series : seriesRead_) {
    if (series.stem == stem) {
      return &series;
    }
  }
  return nullptr;
}

bool StoreSchema::Declares(std::string_view type, std::string_view name,
                           std::string_view table) const {
  if (IsInternal(type, name)) {
    return true;
  }
  return std::any_of(objects_.begin(), objects_.end(), [&](const Object& object) {
    return object.type == type && SameName(object.name, name) && SameName(object.table, table);
  });
}
