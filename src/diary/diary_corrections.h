// DiaryCorrections: taking a wrong line out of the day, and the undo that follows a removal or
// a clear of the day. It keeps each line's protein and details beside the day's list (in the
// store through a LineProteinTable, the proteins also in memory once a change needs them): a
// new line's come from what its converter left (the food's code and amount, or the own food's
// name, and the protein) and the local time, in the tick that makes its entry; they move with
// the line when lines before it are removed or put back, and go into the archive with it when
// the day is cleared. The total
// after a removal is the running sum of the remaining lines' proteins in their order, in 32-bit
// floats, as if the removed line had never been added; a line stored before the proteins were
// kept has its protein worked out from the number in the line itself. After a removal, or a
// clear, a bar offers to undo it for 10 seconds of app time while its screen stays: undoing puts
// back exactly what was there (the lines in order, the total, the entries as they were shown, the
// stored keys), and for a clear also takes that day back out of the past days. Every removal
// made while the bar shows joins the offer, and the undo puts them all back, each at its place;
// a new clear ends any earlier offer. Nothing of the diary's own steps changes; the undo offer
// lives in memory only, so a restart ends it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "diary/day_records.h"
#include "diary/diary_lines.h"
#include "diary/diary_observer.h"
#include "diary/line_record.h"
#include "platform/clock/local_date_time.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class DayRecorder;
class LineProteinTable;
class calculator;

class DiaryCorrections : public Component, public DiaryObserver {
 public:
  // Set by the layout; without a table only the proteins are kept, in memory, and without a
  // recorder a cleared day is in no archive to take back.
  LineProteinTable* table = nullptr;
  DayRecorder* recorder = nullptr;
  // Told of each new line's details, once its entry is made (set by the layout; may be unset).
  std::function<void(const LineDetails&)> lineRecorded;
  Ref<calculator> diary{"diary"};
  // The undo bars: one on the diary panel for a removal, one on the main panel for a clear.
  Ref<GameObject> removalBar{"removalBar"};
  Ref<GameObject> clearBar{"clearBar"};
  // The diary list's viewport, which makes room for the removal bar while it shows.
  Ref<GameObject> listViewport{"listViewport"};

  // Takes the line of `entry` (an entry object of the list) out of the day.
  void RemoveEntry(GameObject& entry);
  // Puts back what the last removal or clear took, while the offer stands.
  void Undo();
  bool Offering() const { return !std::holds_alternative<std::monostate>(offer_); }
  // Withdraws the offer to undo, as leaving its screen does.
  void EndOffer();

  // The proteins known for the day's lines (unknown for lines stored without one).
  const std::vector<std::optional<float>>& KnownProteins();
  // The protein and details known for each of the day's lines, in their order, read whole.
  std::vector<LineRecord> KnownRecords();
  // The same as a long day affords them: the details only of the lines that have some.
  DayRecords KnownDayRecords();
  // The same for the day being cleared, with the details left where they are kept when they
  // can be, to be read by the commit that archives the day.
  DayRecords ClearingRecords();
  // The place in the day's list of the line that `entry` (an entry object of the list) shows.
  std::size_t LineOf(const GameObject& entry) const;
  // The protein and details of line `index` of the day (read for that line alone).
  LineRecord RecordOf(std::size_t index);
  // The details of line `index` of the day, when it has them.
  std::optional<LineDetails> DetailsOf(std::size_t index);
  // Puts `line` with `record` in the place of line `index` of the day, its entry showing
  // `shown`: the line's own key and rows are written, and nothing else of the day moves.
  void ReplaceLine(std::size_t index, std::string line, LineRecord record,
                   const std::string& shown);
  // The day's total as its lines add up: the 32-bit running sum of their proteins in their
  // order; nothing while a line's protein is not kept.
  std::optional<float> RunningTotal();
  // Stores `total` as the day's total and shows it with the caption a new line shows.
  void ShowTotal(float total);
  // Puts back a total and its label's text as they were.
  void PutBackTotal(float total, const std::string& caption);
  // A line's protein from its own text ("150gr of Pork=40.5gr of proteins" gives 40.5), read in
  // the user's locale or else in English; nothing when the line holds no such number.
  std::optional<float> ProteinFromLine(const std::string& line) const;

  void ListLoaded(calculator& diary) override;
  void ListSaved(calculator& diary) override;
  void DayClearing(calculator& diary) override;
  void DayCleared(calculator& diary) override;
  void LineAdded(calculator& diary) override;
  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float deltaTime) override;

  static const std::map<std::string, void (DiaryCorrections::*)()>& Operations();

 private:
  // The proteins of the day's lines, held or read for the moment.
  std::vector<std::optional<float>> ProteinsNow() const;

  struct Removal {
    std::size_t index = 0;
    std::string line;
    LineRecord record;
    std::string shown;  // the entry's text as it was on screen
    float total = 0;
    std::string caption;
  };
  // The removals of one offer, in the order they were made.
  using Removals = std::vector<Removal>;
  struct Clear {
    DiaryLines lines;
    std::vector<std::optional<float>> proteins;
    bool proteinsLoaded = false;
    // The entries that showed another text than their line (a line added in another
    // language), by their place in the list; every other entry showed its line.
    std::vector<std::pair<std::size_t, std::string>> shownOtherwise;
    float total = 0;
    std::string caption;
    std::optional<LocalDateTime> started;
    // The past day the clear made, which the undo takes out again.
    std::optional<std::int64_t> archived;
    int directLines = 0;
    int skippedLines = 0;
  };
  using Offered = std::variant<std::monostate, Removals, Clear>;

  void EnsureLoaded(calculator& c);
  // What the converter that made the day's newest line left for it.
  LineRecord NewLineRecord(const calculator& c) const;
  // The running sum of the day's lines' proteins, or nothing when a line's is not kept.
  std::optional<float> LinesTotal(const calculator& c) const;
  void Offer(Offered offer);
  GameObject* BarOfOffer() const;
  void SetTotal(float total);
  // Adds an entry showing `shown` at the list position `index`.
  void RestoreEntry(calculator& c, const std::string& shown, std::size_t index);
  void UndoRemoval(calculator& c, Removal removal);
  void UndoClear(calculator& c, Clear clear);

  // Aligned with the day's list once loaded; read from the table only when first needed, so
  // opening a long diary costs nothing more. The details stay in the table.
  std::vector<std::optional<float>> proteins_;
  bool loaded_ = false;
  std::optional<Clear> clearing_;
  Offered offer_;
  double offeredAt_ = 0;
  float viewportHeight_ = 0;
};
