/*
 * Acts as the data source of the RecyclingList beside it. numberOfRows takes a snapshot of the
 * game's progress into shown_ and lists the waiting parts in parts_; filling, reusing and tinting
 * cards then work from that snapshot, so cards laid out together agree. lateUpdate compares the
 * live progress with the snapshot and asks for a reload when they differ. takeOut, dropped and
 * settleOut keep the card in out_ held outside the rows while its part is away.
 */
#include "play/part_strip.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "play/compare.h"
#include "play/game_manager.h"
#include "play/part_card.h"

namespace bloc {
namespace {

// Whether the card still holds its part: a card whose part is out holds none.
bool holdsPart(const SceneObject& card) {
  const SceneObject* part = card.child(0);
  return part && part->getComponent<Compare>();
}

}  // namespace

void PartStrip::start() {
  if (RecyclingList* rows = list()) rows->setDataSource(this);
}

RecyclingList* PartStrip::list() const { return getComponent<RecyclingList>(); }

// Without a playable game the defaults stand: group -1, and next and total both 0, which makes the
// list of parts empty.
PartStrip::Shown PartStrip::now() const {
  Shown shown;
  if (!game || !game->isPlayable()) return shown;
  shown.group = game->numberofGroupCompleted;
  shown.next = game->numberofPartCompletedInRequiredGroup;
  shown.total = game->totalPartInRequiredGroup;
  shown.already = game->alreadyCompletedInRequiredGroup;
  shown.out = out_ ? out_->part : -1;
  shown.hint = game->hint.get();
  return shown;
}

// Runs on every count but acts once per group; otherwise a reload would take the group's own
// places for reused ones. If the first group has 5 places and the next has total 8 and already 1,
// the second call sets reusedPlaces_ to 5 and placesMade_ to 7. The maximum keeps the count when a
// later group is smaller.
void PartStrip::countPlaces(const Shown& shown) {
  if (shown.group < 0 || shown.group == placesGroup_) return;
  const int32_t places = shown.total - shown.already;
  // The first group of a visit has new cards only; a later one finds the places the groups
  // before it filled.
  reusedPlaces_ = placesGroup_ < 0 ? 0 : placesMade_;
  placesMade_ = std::max(placesMade_, places);
  placesGroup_ = shown.group;
}

int PartStrip::numberOfRows(RecyclingList& /*list*/) {
  shown_ = now();
  countPlaces(shown_);
  parts_.clear();
  // Parts below next are placed. With next 2, total 6 and part 2 out, the rows become 3, 4, 5, so
  // a row number is an index into parts_ and not a part number.
  for (int32_t part = shown_.next; part < shown_.total; ++part) {
    if (part != shown_.out) parts_.push_back(part);
  }
  return static_cast<int>(parts_.size());
}

float PartStrip::rowHeight(RecyclingList& /*list*/, int /*row*/) {
  // The strip runs sideways, so the extent of a row along it is the template's width.
  return game && game->colorButtonPrefab ? RectTransform::of(*game->colorButtonPrefab).rect().width : 0.0f;
}

RowView* PartStrip::rowView(RecyclingList& rows, int row) {
  if (!game || !game->colorButtonPrefab || row < 0 || row >= static_cast<int>(parts_.size())) return nullptr;
  auto* card = dynamic_cast<PartCard*>(rows.dequeueRowView(*game->colorButtonPrefab));
  if (!card) {
    Log::error("The part button template has no PartCard", &object());
    return nullptr;
  }
  fill(*card, parts_[static_cast<std::size_t>(row)]);
  return card;
}

bool PartStrip::reuseWaiting(RecyclingList& /*list*/, RowView& view, int row) {
  auto* card = dynamic_cast<PartCard*>(&view);
  // A waiting card is accepted only if it was filled for this same group and part and still has
  // its part inside; part numbers alone repeat from group to group.
  if (!card || row < 0 || row >= static_cast<int>(parts_.size()) || card->group != shown_.group ||
      card->part != parts_[static_cast<std::size_t>(row)] || !holdsPart(card->object()))
    return false;
  // Its part may have become the next one while the card waited.
  tint(*card);
  return true;
}

void PartStrip::fill(PartCard& card, int32_t part) {
  game->partCreation(shown_.group, part, false, false, holdsPart(card.object()), &card.object());
  // These two fields are how reuseWaiting, cardOf, tint and settleOut recognise the card later, so
  // they must change together with its contents.
  card.group = shown_.group;
  card.part = part;
  tint(card);
}

void PartStrip::tint(PartCard& card) const {
  if (auto* press = card.getComponent<Button>()) press->interactable = true;
  auto* picture = card.getComponent<Image>();
  if (!picture) return;
  const SceneObject* playing = game->character->child(static_cast<std::size_t>(shown_.group));
  // The test of shown_.hint itself matters: without it, a missing hint and a missing child would
  // compare equal and turn the card white.
  const bool due = card.part == shown_.next && playing && shown_.hint &&
                   shown_.hint == playing->child(static_cast<std::size_t>(shown_.next));
  const auto* plain = game->colorButtonPrefab->getComponent<Image>();
  if (due) {
    // White comes first, so the due part's card is white even on a reused place. For the rest,
    // with already 2 and reusedPlaces_ 5, parts 2 to 6 are grey and part 7 onwards takes the
    // template's colour.
    picture->color = glm::vec4(1.0f);
  } else if (card.part - shown_.already < reusedPlaces_) {
    picture->color = GameManager::kReusedButtonColour;
  } else if (plain) {
    picture->color = plain->color;
  }
}

void PartStrip::tintAll() {
  if (!list()) return;
  for (RowView* view : list()->visibleRows()) {
    if (auto* card = dynamic_cast<PartCard*>(view)) tint(*card);
  }
}

void PartStrip::takeOut(SceneObject& card) {
  auto* view = card.getComponent<PartCard>();
  RecyclingList* rows = list();
  if (!view || !rows) return;
  // At most one card is held at a time, so an earlier one goes back to the list before it is
  // forgotten.
  if (out_ && out_.get() != view) rows->release(*out_);
  // Must be set before the reload, because numberOfRows learns through now() which part to leave
  // out.
  out_ = view;
  rows->hold(*view);
  rows->reloadKeepingPosition();
  tintAll();
}

void PartStrip::dropped(SceneObject& card) {
  auto* view = card.getComponent<PartCard>();
  RecyclingList* rows = list();
  // A part that lands leaves its card hidden until it is placed.
  if (!view || !rows || out_.get() != view || !card.activeSelf()) return;
  // Cleared before the reload so that the part is counted among the rows again.
  out_ = nullptr;
  rows->release(*view);
  rows->reloadKeepingPosition();
  tintAll();
}

void PartStrip::settleOut() {
  if (!out_) return;
  // A part counts as placed once the completed count has passed it: part 3 still waits at a count
  // of 3 and is settled at 4. The end of play or a change of group settles it too. No reload is
  // needed here, since lateUpdate compares the state right afterwards.
  const bool placed = !game->isPlayable() || out_->group != game->numberofGroupCompleted ||
                      out_->part < game->numberofPartCompletedInRequiredGroup;
  if (!placed) return;
  if (RecyclingList* rows = list()) rows->release(*out_);
  out_ = nullptr;
}

SceneObject* PartStrip::cardOf(int32_t part) const {
  if (!list()) return nullptr;
  for (RowView* view : list()->visibleRows()) {
    const auto* card = dynamic_cast<PartCard*>(view);
    if (card && card->group == shown_.group && card->part == part) return &card->object();
  }
  return nullptr;
}

void PartStrip::lateUpdate() {
  RecyclingList* rows = list();
  if (!game || !rows) return;
  settleOut();
  if (now() != shown_) {
    rows->reloadKeepingPosition();
    tintAll();
  }
  followNextPart();
}

void PartStrip::followNextPart() {
  const int32_t next = shown_.next;
  if (shown_.group < 0 || !game->canPickUp(next)) return;
  // One scroll per group and part; without this the strip would pull back whenever the player
  // scrolled away.
  if (followedGroup_ == shown_.group && followedPart_ == next) return;
  // Never under a finger: what it pressed stays where it pressed it.
  if (Input::primaryPointer().pressed) return;
  // Recorded only after the finger check, so a press postpones the scroll to a later frame and
  // does not cancel it.
  followedGroup_ = shown_.group;
  followedPart_ = next;
  const auto row = std::ranges::find(parts_, next);
  // The next part has no row while its own card is out, and then there is nothing to scroll to.
  if (row != parts_.end()) list()->scrollToShow(static_cast<int>(row - parts_.begin()), followSeconds);
}

}  // namespace bloc
