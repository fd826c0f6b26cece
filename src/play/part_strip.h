#pragma once
// The part strip's cards. The strip shows a card for every part of the group being played that
// still waits in it, in part order: the parts not placed yet, but the one out of the strip (in
// the finger, or landing). Only the cards on view, and a small margin, exist as widgets: the
// strip's RecyclingList hands them out and takes them back as the strip scrolls, and each is
// filled from the play controller's data (GameManager::partCreation), so a card scrolled out
// and back in shows the same part. A card's look follows that data too: white for the part
// whose hint is shown, grey for a place an earlier group's card stood on, and the template's
// own colour for a place new to this visit.
//
// When the hint moves on to the next part and its card is off-screen, the strip scrolls to it
// once the finger is off the screen; between two parts the player scrolls freely.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/recycling_list.h"

namespace bloc {

class GameManager;
class PartCard;
class SceneObject;

class PartStrip final : public Component, public RecyclingListSource {
 public:
  Ref<GameManager> game;
  // How long the strip takes to bring the next part's card into view.
  float followSeconds = 0.3f;

  // The card's part has left the strip: its place closes up, and the card is kept as it is
  // until the part comes back or is placed.
  void takeOut(SceneObject& card);
  // The drag that took the card's part out has ended. A part dropped far from its place is
  // back in its card, which takes its place in the strip again; a part that lands keeps its
  // card out until it is placed.
  void dropped(SceneObject& card);

  // The card on view that shows this part of the group being played, if any.
  SceneObject* cardOf(int32_t part) const;
  // The parts with a place in the strip, in order, as the strip last laid them out.
  const std::vector<int32_t>& parts() const { return parts_; }

  int numberOfRows(RecyclingList& list) override;
  float rowHeight(RecyclingList& list, int row) override;
  RowView* rowView(RecyclingList& list, int row) override;
  bool reuseWaiting(RecyclingList& list, RowView& view, int row) override;

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  // What the strip shows follows from these.
  struct Shown {
    int32_t group = -1;
    int32_t next = 0;
    int32_t total = 0;
    int32_t already = 0;
    int32_t out = -1;
    const SceneObject* hint = nullptr;
    bool operator==(const Shown&) const = default;
  };
  Shown now() const;
  RecyclingList* list() const;
  // Which places of the group being played stood in the strip before it (grey cards).
  void countPlaces(const Shown& shown);
  void fill(PartCard& card, int32_t part);
  void tint(PartCard& card) const;
  void tintAll();
  // Gives a card kept out of the strip back once its part is placed or its group is over.
  void settleOut();
  void followNextPart();

  std::vector<int32_t> parts_;
  Shown shown_;
  Ref<PartCard> out_;
  int32_t placesGroup_ = -1;
  int32_t placesMade_ = 0;
  int32_t reusedPlaces_ = 0;
  // The group and part whose card the strip last brought into view.
  int32_t followedGroup_ = -1;
  int32_t followedPart_ = -1;
};

}  // namespace bloc
