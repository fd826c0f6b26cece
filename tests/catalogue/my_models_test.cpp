// The player's own models through the real "Gallery" scene: the category view with both
// categories, models dropped onto the window or put into the folder, refused files, a restart,
// removal, and controls pressed while an import is under way.

#include <filesystem>

#include "my_models_fixture.h"
#include "platform/io/preference_store.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;
using test::boxModel;
using test::MyModelsGallery;

// A category without models has no rows, and the empty view takes their place, naming the folder.
// Going back to the categories must hide it again.
TEST_F(MyModelsGallery, TheCatalogueOpensOnItsCategoriesAndMyModelsShowsWhereToPutModels) {
  open();
  EXPECT_TRUE(GlobalValues::isCategoryScene);
  // Two categories at two tiles a row fill one row.
  EXPECT_EQ(rows->rowCount(), 1);
  EXPECT_EQ(caption(*tileAt(1)), "My Models");
  EXPECT_FALSE(emptyView().activeSelf()) << "not in the category view";

  tap(*tileAt(1));
  engine.advance(0.5);
  EXPECT_EQ(GlobalValues::currentCategory, 1);
  EXPECT_EQ(rows->rowCount(), 0);
  ASSERT_TRUE(emptyView().activeSelf());
  const std::string text = emptyView().getComponent<Text>()->text;
  EXPECT_NE(text.find((data / "My Models").string()), std::string::npos) << text;
  EXPECT_TRUE(fs::is_directory(data / "My Models")) << "the folder is there to put models into";

  key(Key::Escape);
  EXPECT_TRUE(GlobalValues::isCategoryScene);
  EXPECT_FALSE(emptyView().activeSelf());
}

TEST_F(MyModelsGallery, TheEmptyViewShowsALongFolderPathWithinTheScreen) {
  // Where the desktop keeps a player's data, with a longer name than most.
  const fs::path home = data / "home/alexandra.johnson/.local/share/Bloc Games/Bloc";
  fs::create_directories(home);
  // The data folder is moved before the catalogue opens, so the path in the empty view is built
  // from the long one.
  DataFolders::configure(home);
  openMyModels();
  ASSERT_TRUE(emptyView().activeSelf());
  const Text& text = *emptyView().getComponent<Text>();
  const glm::vec2 drawn = text.preferredSize();
  EXPECT_LE(drawn.x, RectTransform::of(emptyView()).rect().width) << text.text;
  std::string joined = text.text;
  // The path is broken over several lines to fit, so the line breaks are taken out before looking
  // for it in one piece.
  std::erase(joined, '\n');
  EXPECT_NE(joined.find((home / "My Models").string()), std::string::npos) << "the whole path, in lines";
}

// Follows one drop from the progress bar to the stored files, then adds two more models and a
// duplicate. The numbers in the file names and keys count up from 0 in the order of adding.
TEST_F(MyModelsGallery, ADroppedModelIsImportedAndBecomesTheNextModelOfTheCategory) {
  openMyModels();
  const fs::path house = elsewhere("little house.vox", boxModel(4, 3, 2));
  drop(house);
  // The frame after the drop: the import is under way or waiting to be added.
  engine.frame(kStep);
  EXPECT_TRUE(engine.find("Canvas")->findChild("BackgroundPanel/ImportProgress")->activeSelf())
      << "the progress bar shows while it is imported";
  settle();
  EXPECT_FALSE(engine.find("Canvas")->findChild("BackgroundPanel/ImportProgress")->activeSelf());
  ASSERT_EQ(shownModels(), 1);
  EXPECT_FALSE(emptyView().activeSelf());
  // The toast names the model by the file name without its extension, then gives the fitting
  // report on a new line.
  EXPECT_EQ(toastText().find("little house is in My Models\n1 part = up to"), 0u)
      << "what the fitting did: " << toastText();
  for (const std::string& line : lines(toastText()))
    EXPECT_LE(line.size(), ModelShelf::kToastLineLength) << line;

  // Everything lives in the data folder: the file's copy, the level, the entry.
  EXPECT_EQ(filesIn("My Models"), std::vector<std::string>{"little house.vox"});
  EXPECT_TRUE(fs::exists(house)) << "the player's own file stays where it was";
  EXPECT_EQ(filesIn("Json Files/1"), std::vector<std::string>{"0.json"});
  EXPECT_TRUE(readLevelFile(data / "Json Files/1/0.json"));
  // The entry is stored under M, the category, a dash and the model number; without it the copied
  // file and the level would not make a model.
  EXPECT_TRUE(Prefs::hasKey("M1-0"));

  SceneObject* tile = myTile(0);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(caption(*tile), "0%");
  EXPECT_FALSE(locked(*tile));
  EXPECT_TRUE(tile->child(3)->activeSelf()) << "the remove control";

  // The next ones follow it, and models 2 and 3 are no more locked than the first.
  drop(elsewhere("tower.vox", boxModel(2, 2, 6)));
  settle();
  drop(elsewhere("wall.vox", boxModel(6, 1, 3)));
  settle();
  ASSERT_EQ(shownModels(), 3);
  // Number 2 would be locked among the shipped models, where the third and fourth of every four
  // are. The player's own models are exempt.
  EXPECT_FALSE(locked(*myTile(2)));
  EXPECT_EQ(filesIn("Json Files/1"), (std::vector<std::string>{"0.json", "1.json", "2.json"}));

  // The same content again, under another name, is not added twice.
  drop(elsewhere("copy of tower.vox", boxModel(2, 2, 6)));
  settle();
  EXPECT_EQ(shownModels(), 3);
  // Both files hold the same bytes, so the match is made on content, not on the name. The toast
  // may wrap anywhere, so its lines are joined before comparing.
  EXPECT_EQ(flat(toastText()).find("copy of tower.vox: it is in My Models already"), 0u) << toastText();
  EXPECT_EQ(filesIn("My Models"), (std::vector<std::string>{"little house.vox", "tower.vox", "wall.vox"}));
}

// The two files share a name but differ in height, 3 against 4, so the second is a new model. Its
// copy must not overwrite the first one's.
TEST_F(MyModelsGallery, ADroppedFileWithTheNameOfAnotherModelIsKeptUnderAFreeName) {
  openMyModels();
  drop(elsewhere("a/house.vox", boxModel(3, 3, 3)));
  settle();
  drop(elsewhere("b/house.vox", boxModel(3, 3, 4)));
  settle();
  ASSERT_EQ(shownModels(), 2);
  // The listing is sorted by character, and a space comes before a dot, so the numbered copy is
  // listed first.
  EXPECT_EQ(filesIn("My Models"), (std::vector<std::string>{"house (2).vox", "house.vox"}));
}

struct BadFile {
  const char* name;
  // A function rather than the bytes themselves, so the content is built when the test runs, not
  // when the parameters are registered.
  std::function<std::vector<std::uint8_t>()> bytes;
  const char* reason;  // a piece of the toast after the file's name

  // GoogleTest finds this by argument lookup and prints the file's name in reports instead of the
  // raw bytes of the structure.
  friend void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }
};

class RefusedFiles : public MyModelsGallery, public ::testing::WithParamInterface<BadFile> {};

TEST_P(RefusedFiles, AreNamedInAToastAndChangeNothing) {
  const BadFile& bad = GetParam();
  openMyModels();
  // One good model is added first, so that "nothing changed" is tested against folders and a
  // counter that are not empty.
  drop(elsewhere("kept.vox", boxModel(2, 2, 2)));
  settle();
  ASSERT_EQ(shownModels(), 1);
  const auto before = std::pair{filesIn("My Models"), filesIn("Json Files/1")};

  fs::path file = elsewhere(bad.name, bad.bytes());
  // The file starts as a valid one-voxel model and is stretched to 40 MiB, 41,943,040 bytes. Its
  // start is well formed, so the refusal has to come from its size.
  if (std::string(bad.name) == "huge.vox") fs::resize_file(file, 40u << 20);  // sparse: costs no disk
  drop(file);
  settle();
  EXPECT_EQ(flat(toastText()).find(std::string(bad.name) + ": "), 0u) << toastText();
  EXPECT_NE(flat(toastText()).find(bad.reason), std::string::npos) << toastText();
  for (const std::string& line : lines(toastText()))
    EXPECT_LE(line.size(), ModelShelf::kToastLineLength) << line;
  EXPECT_EQ(shownModels(), 1);
  EXPECT_EQ(rows->rowCount(), 1);
  // Neither a copy of the file nor a level may be left behind by a refused import.
  EXPECT_EQ((std::pair{filesIn("My Models"), filesIn("Json Files/1")}), before);
  EXPECT_FALSE(Prefs::hasKey("M1-1"));
  // The kept model took number 0, which moved the counter to 1. A refused file must not use up a
  // number.
  EXPECT_EQ(Prefs::getInt("M1-next"), 1) << "no number was given";
}

INSTANTIATE_TEST_SUITE_P(
    MyModelsGallery, RefusedFiles,
    ::testing::Values(BadFile{"notes.vox",
                              [] { return std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'}; },
                              "not a .vox file"},
                      BadFile{"empty.vox", [] { return std::vector<std::uint8_t>{}; }, "empty"},
                      BadFile{"cut.vox",
                              [] {
                                std::vector<std::uint8_t> bytes = test::boxModel(3, 3, 3);
                                // Half of a valid file keeps the proper beginning but ends too
                                // early, unlike the plain text of the first case.
                                bytes.resize(bytes.size() / 2);
                                return bytes;
                              },
                              ""},
                      BadFile{"nothing.vox",
                              [] {
                                // This file is well formed and declares a 2 x 2 x 2 model, but
                                // lists no voxels, so there is nothing to build.
                                return test::voxFile(test::model({2, 2, 2}, {})).data();
                              },
                              "no visible voxels"},
                      BadFile{"huge.vox", [] { return test::boxModel(1, 1, 1); }, "too large"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
      // GoogleTest does not accept a dot in a test name, so the extension is cut off: "notes.vox"
      // becomes "notes".
      std::string name = info.param.name;
      return name.substr(0, name.find('.'));
    });

TEST_F(MyModelsGallery, FilesDroppedTogetherAreToldOfOneAfterAnotherEachForItsFullTime) {
  openMyModels();
  // A desktop drops several files as one event each, in one frame.
  for (const fs::path& file : {elsewhere("notes.vox", {'h', 'i', '\n'}), elsewhere("empty.vox", {}),
                               elsewhere("good.vox", boxModel(2, 2, 2))})
    Input::handleEvent(InputEvent::fileDrop(file.string()));
  engine.frame(kStep);
  // With the worker idle, three outcomes wait at once. Their messages would overwrite one another
  // if the catalogue did not hold the next one back.
  ModelImport::waitIdle();

  struct Told {
    std::string text;
    int frames = 0;
  };
  std::vector<Told> told;
  // Time for four toasts with a second to spare after each, one more than the three expected, so
  // that a surplus message would be seen as well.
  const int frames = static_cast<int>(4 * (ModelShelf::kToastSeconds + 1) / kStep);
  for (int i = 0; i < frames; ++i) {
    engine.frame(kStep);
    // Frames without a visible toast don't count towards a message's time, and its text may be
    // left over from the one before.
    if (Toast::current->_canvasGroup->alpha <= 0.0f) continue;
    const std::string shown = flat(toastText());
    if (shown.starts_with("Adding ")) continue;  // the import's own progress
    // Successive frames with the same text are one telling; a changed text starts a new record, so
    // the order of the messages is kept too.
    if (told.empty() || told.back().text != shown) told.push_back({shown, 0});
    ++told.back().frames;
  }
  ASSERT_EQ(told.size(), 3u) << ::testing::PrintToString(
      std::vector<std::string>{told.empty() ? "" : told.front().text, told.size() > 1 ? told[1].text : "",
                               told.size() > 2 ? told[2].text : ""});
  EXPECT_EQ(told[0].text.find("notes.vox: not a .vox file"), 0u) << told[0].text;
  EXPECT_EQ(told[1].text.find("empty.vox: it is empty"), 0u) << told[1].text;
  EXPECT_EQ(told[2].text.find("good is in My Models"), 0u) << told[2].text;
  // Five per cent is allowed for frames at the start and end of a toast; a message cut short by
  // the next one would fall well below that.
  for (const Told& each : told)
    EXPECT_GE(each.frames, static_cast<int>(0.95f * ModelShelf::kToastSeconds / kStep)) << each.text;
  EXPECT_EQ(shownModels(), 1);
}

// A model is recognised by its content, so its number and progress survive while its file is away
// and return with it, even under another name.
TEST_F(MyModelsGallery, AFolderFileIsAddedOnTheNextVisitAndHidesWhenTakenOutKeepingItsProgress) {
  open();
  inFolder("deer.vox", boxModel(3, 5, 4, 9));
  // The next visit looks into the folder.
  open();
  // Opening the catalogue only starts the import of what it found in the folder; the entry is
  // there after settling.
  settle();
  ASSERT_EQ(shownModels(), 1);
  EXPECT_EQ(filesIn("My Models"), std::vector<std::string>{"deer.vox"}) << "not copied again";
  ASSERT_TRUE(Prefs::setFloat("P1-0", 40.0f));

  // Taken out while the game runs: gone on the next visit, its progress kept.
  fs::remove(data / "My Models/deer.vox");
  open();
  settle();
  // The count covers models whose file is present. The entry and its progress stay in the store.
  EXPECT_EQ(shownModels(), 0);
  EXPECT_EQ(Prefs::getFloat("P1-0"), 40.0f);

  // Put back under another name: the same model, with its progress.
  inFolder("deer again.vox", boxModel(3, 5, 4, 9));
  open();
  settle();
  ASSERT_EQ(shownModels(), 1);
  // Number 0 again, not 1: the returning content was matched to the hidden entry, which took over
  // the new file name.
  EXPECT_EQ(MyModels::shown()[0].model, 0);
  EXPECT_EQ(MyModels::shown()[0].file, "deer again.vox");
  tap(*tileAt(1));
  engine.advance(0.5);
  EXPECT_EQ(caption(*myTile(0)), "40%");
}

// The reverse of a renamed file: the name stays and the content changes. Number 0 remains stored
// but hidden, and the new content gets number 1, so the old progress is not shown for a different
// model.
TEST_F(MyModelsGallery, AnotherModelSavedUnderAModelsFileNameIsANewModel) {
  open();
  inFolder("ship.vox", boxModel(3, 2, 2));
  open();
  settle();
  ASSERT_EQ(shownModels(), 1);
  ASSERT_TRUE(Prefs::setFloat("P1-0", 25.0f));

  // The player saves a bigger ship over the file.
  inFolder("ship.vox", boxModel(6, 3, 3));
  open();
  settle();
  ASSERT_EQ(shownModels(), 1);
  EXPECT_EQ(MyModels::shown()[0].model, 1) << "the new content is a model of its own";
  EXPECT_EQ(Prefs::getFloat("P1-0"), 25.0f) << "the old one's progress is kept, hidden with it";
  // The old entry can still be found, so putting the first ship back could bring its progress
  // back.
  EXPECT_TRUE(MyModels::find(0).has_value());
}

TEST_F(MyModelsGallery, AnEntryNeverReachesOutOfTheFolder) {
  // A store that names a file outside the folder, of the right size: removing it must not
  // delete that file.
  std::ofstream(outside / "precious.txt") << "keep me";
  const std::string escape = fs::relative(outside / "precious.txt", data / "My Models").string();
  // Makes sure the path really climbs out of the folder; otherwise the checks below would prove
  // nothing.
  ASSERT_EQ(escape.rfind("..", 0), 0u) << escape;
  // The size of 7 is the length of "keep me", so the entry can't be turned down for a wrong size
  // and has to be left out because of its path.
  ASSERT_TRUE(
      Prefs::setString("M1-0", R"({"hash": "1-0", "file": ")" + escape + R"(", "name": "x", "size": 7})"));
  // The counter is set past 0, so the store looks as if that number had been given out.
  ASSERT_TRUE(Prefs::setInt("M1-next", 1));
  open();
  EXPECT_FALSE(MyModels::find(0).has_value()) << "an entry naming a path is left out";
  (void)MyModels::remove(0);
  EXPECT_TRUE(fs::exists(outside / "precious.txt"));
}

// A refused file in the folder is met again on each visit. It is remembered so that the player is
// told once, until its content changes.
TEST_F(MyModelsGallery, ARefusedFolderFileIsToldOnceAndTriedAgainWhenItChanges) {
  open();
  inFolder("broken.vox", {'V', 'O', 'X'});
  open();
  settle();
  EXPECT_EQ(flat(toastText()).find("broken.vox: "), 0u) << toastText();
  EXPECT_EQ(filesIn("My Models"), std::vector<std::string>{"broken.vox"})
      << "the player's file is left alone";

  // The old message is wiped by hand, so any text found after the next visit must be new.
  Toast::current->toast_Text->text.clear();
  open();
  settle();
  EXPECT_EQ(toastText(), "") << "not told again on every visit";

  inFolder("broken.vox", boxModel(2, 3, 2));
  open();
  settle();
  EXPECT_EQ(shownModels(), 1) << "mended, it is added";
}

// Simulates a new process inside one test: the store is reopened from its file and the static
// state is reset, so what is shown afterwards must come from disk.
TEST_F(MyModelsGallery, ARestartKeepsTheModelsAndTheirProgress) {
  // A store backed by a file is put in place before the first model is added, so that the entries
  // are written to it.
  Prefs::use(PreferenceStore::open(data / "prefs.db"));
  openMyModels();
  drop(elsewhere("cat.vox", boxModel(2, 4, 3)));
  settle();
  drop(elsewhere("dog.vox", boxModel(4, 2, 3)));
  settle();
  ASSERT_EQ(shownModels(), 2);
  ASSERT_TRUE(Prefs::setFloat("P1-1", 62.5f));
  ASSERT_TRUE(Prefs::setString("S1-1", "1,3"));

  // A new process: nothing in memory, the store opened again from its file.
  ModelImport::stop();
  // Leaving the catalogue destroys its scene, so nothing built there is still in use when the
  // store is replaced.
  ASSERT_TRUE(engine.loadScene("Home"));
  engine.frame(kStep);
  Prefs::use(PreferenceStore::open(data / "prefs.db"));
  GlobalValues::listofList.clear();
  // The count is put back to none, so the two models seen later must have been read from the
  // store.
  GlobalValues::totalModels = {50, 0};
  ListManager::loadedCategories.clear();
  GlobalValues::isCategoryScene = true;
  openMyModels();
  ASSERT_EQ(shownModels(), 2);
  EXPECT_EQ(caption(*myTile(0)), "0%");
  EXPECT_EQ(caption(*myTile(1)), "62.5%");
  EXPECT_EQ(Prefs::getString("S1-1"), "1,3");
  // The folder still holds both files, but their entries are known, so the visit finds nothing to
  // import.
  EXPECT_EQ(ModelImport::progress().busy, false) << "nothing is imported again";

  // The started model asks to resume, and plays on the model's own level.
  tap(*myTile(1));
  EXPECT_EQ(GlobalValues::currentModel, 1);
  tap(*panel("ResumePanel").findChild("Yes"));
  // A scene change takes some frames. The wait is bounded, so a change that doesn't come fails the
  // check below instead of hanging.
  for (int i = 0; i < 5 && engine.sceneName() != "Main"; ++i) engine.frame(kStep);
  EXPECT_EQ(engine.sceneName(), "Main");
}

// Goes through the panel three times: No, Escape, and Yes pressed early. The first two must leave
// everything in place, and the third must take the entry, level, file, progress and finished
// picture.
TEST_F(MyModelsGallery, RemovingAsksFirstAndTakesTheModelItsFilesAndItsProgress) {
  openMyModels();
  drop(elsewhere("first.vox", boxModel(2, 2, 3)));
  settle();
  drop(elsewhere("second.vox", boxModel(3, 2, 2)));
  settle();
  ASSERT_EQ(shownModels(), 2);
  // Progress, placed steps and a finished picture are made up for number 0, so that the removal
  // has something of each kind to delete.
  ASSERT_TRUE(Prefs::setFloat("P1-0", 100.0f));
  ASSERT_TRUE(Prefs::setString("S1-0", "3,0"));
  fs::create_directories(data / "List/1");
  std::ofstream(data / "List/1/0.jpg") << "a finished picture";

  SceneObject& removal = panel("RemovePanel");
  tap(*myTile(0)->child(3));
  ASSERT_TRUE(removal.activeSelf());
  EXPECT_NE(removal.findChild("Message")->getComponent<Text>()->text.find("\"first\""), std::string::npos);
  EXPECT_EQ(engine.sceneName(), "Gallery") << "the remove control is not a tap on the tile";
  // The panel is given time to finish opening before No is pressed, in contrast to the early Yes
  // further down.
  engine.advance(0.4);
  tap(*removal.findChild("No"));
  engine.advance(0.4);
  EXPECT_FALSE(removal.activeSelf());
  EXPECT_EQ(shownModels(), 2) << "kept";
  // Escape closes it as it closes the other panels, and Yes pressed while it opens still counts.
  tap(*myTile(0)->child(3));
  key(Key::Escape);
  engine.advance(0.4);
  EXPECT_FALSE(removal.activeSelf());
  EXPECT_EQ(shownModels(), 2);
  EXPECT_EQ(engine.sceneName(), "Gallery") << "Escape closed the panel only";

  tap(*myTile(0)->child(3));
  // After a tenth of a second the panel is still opening, and the press must count all the same.
  engine.advance(0.1);
  tap(*removal.findChild("Yes"));
  engine.advance(0.4);
  EXPECT_FALSE(removal.activeSelf());
  EXPECT_TRUE(list->backgroundPanel->activeSelf());
  ASSERT_EQ(shownModels(), 1);
  for (const char* key : {"M1-0", "P1-0", "S1-0"}) EXPECT_FALSE(Prefs::hasKey(key)) << key;
  // The remaining level keeps its name: removing number 0 doesn't renumber the others, whose
  // progress keys depend on their numbers.
  EXPECT_EQ(filesIn("Json Files/1"), std::vector<std::string>{"1.json"});
  EXPECT_EQ(filesIn("List/1"), std::vector<std::string>{});
  EXPECT_EQ(filesIn("My Models"), std::vector<std::string>{"second.vox"});
  EXPECT_EQ(rows->rowCount(), 1);

  // The other model keeps its number; a new one never takes the removed one's.
  tap(*myTile(0));
  // The first tile now stands for model 1, so a tile's place in the list and its model number are
  // no longer the same.
  EXPECT_EQ(GlobalValues::currentModel, 1);
  for (int i = 0; i < 5 && engine.sceneName() != "Main"; ++i) engine.frame(kStep);
  EXPECT_EQ(engine.sceneName(), "Main");
  open();
  drop(elsewhere("third.vox", boxModel(1, 1, 5)));
  settle();
  // Numbers 0 and 1 have been given out, so the new model gets 2 although only one other is left.
  // Reusing 0 could tie it to leftovers of the removed model.
  EXPECT_EQ(MyModels::shown().back().model, 2);
}

TEST_F(MyModelsGallery, TheRemovePanelFitsALongNameOnItsCard) {
  openMyModels();
  // The first name can wrap at its spaces. The second has none, so it must be broken or shortened
  // some other way.
  const char* names[] = {"The enchanted forest oak tree with golden leaves in autumn.vox",
                         "enchanted_forest_oak_tree_with_golden_leaves_in_autumn.vox"};
  // The height grows with each file, 2 and then 3, so the contents differ and the second is not
  // turned away as a duplicate.
  int height = 2;
  for (const char* name : names) {
    drop(elsewhere(name, boxModel(2, 2, height++)));
    settle();
  }
  ASSERT_EQ(shownModels(), 2);
  SceneObject& removal = panel("RemovePanel");
  for (int e = 0; e < 2; ++e) {
    SCOPED_TRACE(names[e]);
    tap(*myTile(e)->child(3));
    engine.advance(0.5);
    ASSERT_TRUE(removal.activeSelf());
    const Text& message = *removal.findChild("Message")->getComponent<Text>();
    const glm::vec2 drawn = message.preferredSize();
    const Rect room = RectTransform::of(const_cast<SceneObject&>(message.object())).rect();
    EXPECT_LE(drawn.x, room.width) << message.text;
    EXPECT_LE(drawn.y, room.height) << message.text;
    EXPECT_EQ(message.text.find("Remove"), 0u) << message.text;
    // Just the first nine characters are looked for, since a long name may be wrapped or shortened
    // after them.
    EXPECT_NE(message.text.find("\"" + std::string(names[e]).substr(0, 9)), std::string::npos)
        << message.text;
    EXPECT_NE(message.text.find("\nIts progress and its file\nin My Models go too."), std::string::npos);
    tap(*removal.findChild("No"));
    engine.advance(0.5);
  }
}

// Files imported faster than the catalogue adds them wait with the worker idle: the bar still
// names the one it is adding or the next, in every frame it shows.
TEST_F(MyModelsGallery, TheImportsBarNamesAFileInEveryFrameItShows) {
  openMyModels();
  drop(elsewhere("tower.vox", boxModel(2, 2, 6)));
  drop(elsewhere("wall.vox", boxModel(6, 1, 3)));
  drop(elsewhere("arch.vox", boxModel(3, 1, 3)));
  // Three outcomes are ready before the next frame runs, so the worker has no current file and the
  // bar must take its name from those waiting.
  ModelImport::waitIdle();
  SceneObject& bar = *engine.find("Canvas")->findChild("BackgroundPanel/ImportProgress");
  const Text& progress = *bar.findChild("Message")->getComponent<Text>();
  int shown = 0;
  // The loop runs on until the imports are done and the bar is hidden as well, so its last visible
  // frames are checked too.
  for (int i = 0; i < 100 && (ModelImport::progress().busy || bar.activeSelf()); ++i) {
    engine.frame(kStep);
    if (!bar.activeSelf()) continue;
    ++shown;
    EXPECT_TRUE(progress.text.find(".vox") != std::string::npos) << "frame " << i << ": " << progress.text;
  }
  // Without this the test would pass if the bar had not appeared at all.
  EXPECT_GT(shown, 0);
  EXPECT_EQ(shownModels(), 3);
}

// Where a dropped file's name is shown while it comes in: the import's bar, and the play
// screen's toast.
TEST_F(MyModelsGallery, ALongFileNameStaysWithinTheImportsBarAndThePlayScreensToast) {
  // Compares the size the text needs with the rectangle it is laid out in. The lower bound on the
  // width rules out an empty text, which would fit anywhere.
  const auto fits = [](const Text& text) {
    const glm::vec2 drawn = text.preferredSize();
    const Rect room = RectTransform::of(const_cast<SceneObject&>(text.object())).rect();
    EXPECT_GT(drawn.x, 0.0f);
    EXPECT_LE(drawn.x, room.width) << text.text;
    EXPECT_LE(drawn.y, room.height) << text.text;
  };
  openMyModels();
  // A short-named model is added first, because the second half needs one to play.
  drop(elsewhere("boat.vox", boxModel(3, 2, 2)));
  settle();
  const std::string longName = "The enchanted forest oak tree with golden leaves in autumn.vox";
  drop(elsewhere(longName, boxModel(2, 2, 5)));
  drop(elsewhere("second " + longName, boxModel(2, 5, 2)));
  SceneObject& bar = *engine.find("Canvas")->findChild("BackgroundPanel/ImportProgress");
  ASSERT_TRUE(bar.activeSelf());
  const Text& progress = *bar.findChild("Message")->getComponent<Text>();
  // The first file or, once it is in, the second.
  EXPECT_EQ(progress.text.find("Adding "), 0u) << progress.text;
  // Both long names contain this piece, so the check holds whichever of the two is being added in
  // this frame.
  EXPECT_NE(progress.text.find("The enchanted"), std::string::npos) << progress.text;
  fits(progress);
  settle();

  tap(*myTile(0));
  for (int i = 0; i < 5 && engine.sceneName() != "Main"; ++i) engine.frame(kStep);
  ASSERT_EQ(engine.sceneName(), "Main");
  // In the play scene there is no import bar, so the name goes to the toast and has to fit a
  // different rectangle.
  drop(elsewhere("third " + longName, boxModel(5, 2, 2)));
  ASSERT_TRUE(Toast::current);
  EXPECT_EQ(toastText().find("Adding third The enchanted"), 0u) << toastText();
  fits(*Toast::current->toast_Text);
  ModelImport::waitIdle();
}

TEST_F(MyModelsGallery, ARefusalOfAFileWithAVeryLongNameStaysOnTheToastsCard) {
  openMyModels();
  const std::string name =
      "a model I made last summer at the lake with my sister and our two "
      "cousins from the city, who visited for the whole of August.vox";
  drop(elsewhere(name, {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'e', 'l'}));
  settle();
  const Text& message = *Toast::current->toast_Text;
  ASSERT_EQ(message.text.find("a model I made"), 0u) << message.text;
  // Width and height are measured against the toast's card, so the text must be shortened or
  // wrapped rather than run over the edge.
  const Rect card = RectTransform::of(*engine.find("Canvas")->findChild("Toast")).rect();
  EXPECT_LE(message.preferredSize().x, card.width) << message.text;
  EXPECT_LE(message.preferredSize().y, card.height) << message.text;
}

TEST_F(MyModelsGallery, StartingOverAFinishedModelShowsItsOwnPictureAgain) {
  openMyModels();
  drop(elsewhere("boat.vox", boxModel(5, 2, 2)));
  settle();
  // Full progress and stored steps make the tap ask first. Answering No clears both keys, and the
  // tile must follow without another visit.
  ASSERT_TRUE(Prefs::setFloat("P1-0", 100.0f));
  ASSERT_TRUE(Prefs::setString("S1-0", "2,0"));
  tap(*myTile(0));
  tap(*panel("ResumePanel").findChild("No"));
  EXPECT_FALSE(Prefs::hasKey("P1-0"));
  EXPECT_FALSE(Prefs::hasKey("S1-0"));
  EXPECT_EQ(caption(*myTile(0)), "0%");
  EXPECT_EQ(GlobalValues::currentModel, 0);
}

// Finishing an import and adding it are separate steps: the worker does the first in any scene,
// while the entry is made when the catalogue shows "My Models".
TEST_F(MyModelsGallery, AnImportGoesOnWhileThePlayerLeavesAndIsAddedOnTheNextVisit) {
  openMyModels();
  // A model with every voxel apart from its neighbours takes the import many times longer
  // than the few frames of leaving, so the player is away before it is done.
  drop(elsewhere("ship.vox", test::checkerModel(48)));
  // Away at once: to the categories, then home.
  key(Key::Escape);
  key(Key::Escape);
  for (int i = 0; i < 3 && engine.sceneName() != "Home"; ++i) engine.frame(kStep);
  ASSERT_EQ(engine.sceneName(), "Home");
  // The worker is done here, and a few frames at home follow to show that nothing there picks up
  // the outcome.
  ModelImport::waitIdle();
  for (int i = 0; i < 5; ++i) engine.frame(kStep);
  EXPECT_FALSE(Prefs::hasKey("M1-0")) << "added only where the catalogue shows it";
  // Busy covers outcomes not yet taken, not just a working thread, which is why it stays true
  // after waitIdle().
  EXPECT_TRUE(ModelImport::progress().busy);

  GlobalValues::isCategoryScene = true;
  openMyModels();
  settle();
  EXPECT_EQ(shownModels(), 1);
  EXPECT_TRUE(Prefs::hasKey("M1-0"));
}

TEST_F(MyModelsGallery, AModelDroppedDuringPlayIsImportedAndAddedBackInTheCatalogue) {
  openMyModels();
  drop(elsewhere("boat.vox", boxModel(3, 2, 2)));
  settle();
  tap(*myTile(0));
  for (int i = 0; i < 5 && engine.sceneName() != "Main"; ++i) engine.frame(kStep);
  ASSERT_EQ(engine.sceneName(), "Main");

  drop(elsewhere("ship.vox", boxModel(6, 3, 3)));
  EXPECT_EQ(toastText(), "Adding ship.vox to My Models");
  // The import finishes during play, and the frames after it would reveal an entry made in the
  // wrong scene or a forced return to the catalogue.
  ModelImport::waitIdle();
  for (int i = 0; i < 5; ++i) engine.frame(kStep);
  EXPECT_EQ(engine.sceneName(), "Main") << "play goes on";
  EXPECT_FALSE(Prefs::hasKey("M1-1")) << "added where the catalogue shows it";
  EXPECT_TRUE(ModelImport::progress().busy);

  open();
  settle();
  EXPECT_EQ(shownModels(), 2);
  // The boat was added first, so the ship is second in the list.
  EXPECT_EQ(MyModels::shown()[1].file, "ship.vox");
}

// A drop while a panel asks about the chosen model, or while that model loads, leaves the
// choice alone: the panel's answer and the play scene are about the model that was tapped.
TEST_F(MyModelsGallery, ADropWhileAChosenModelAsksOrLoadsKeepsThatModel) {
  for (const bool resuming : {true, false}) {
    SCOPED_TRACE(resuming ? "resume panel" : "loading panel");
    // Set again in each round, because answering No in the first one deletes the progress.
    ASSERT_TRUE(Prefs::setFloat("P0-1", 40.0f));
    ASSERT_TRUE(Prefs::setString("S0-1", "0,1"));
    GlobalValues::isCategoryScene = true;
    open();
    tap(*tileAt(0));
    engine.advance(0.5);
    ASSERT_EQ(GlobalValues::currentCategory, 0);
    tap(*modelTile(resuming ? 1 : 0));
    if (resuming) {
      engine.advance(0.1);
      ASSERT_TRUE(panel("ResumePanel").activeSelf());
    } else {
      ASSERT_TRUE(list->loadingPanel->activeSelf());
      // The drop has to arrive before the scene changes, or it would test a drop during play
      // instead.
      ASSERT_EQ(engine.sceneName(), "Gallery") << "still loading";
    }

    // The two boxes differ in shape, so the second round's file is not refused as a duplicate of
    // the first.
    drop(resuming ? elsewhere("boat.vox", boxModel(3, 2, 2)) : elsewhere("ship.vox", boxModel(2, 4, 2)));
    if (resuming) {
      settle();
      ASSERT_EQ(engine.sceneName(), "Gallery");
      EXPECT_EQ(GlobalValues::currentCategory, 0) << "the view stays";
      EXPECT_TRUE(panel("ResumePanel").activeSelf());
      tap(*panel("ResumePanel").findChild("No"));
      EXPECT_FALSE(Prefs::hasKey("P0-1")) << "the tapped model starts over";
    }
    for (int i = 0; i < 10 && engine.sceneName() != "Main"; ++i) engine.frame(kStep);
    ASSERT_EQ(engine.sceneName(), "Main");
    EXPECT_EQ(GlobalValues::currentCategory, 0);
    // The drop must not have replaced the chosen number on the way to the play scene.
    EXPECT_EQ(GlobalValues::currentModel, resuming ? 1 : 0);
  }
  open();
  settle();
  // One file from each round: the drops were put off, not lost.
  EXPECT_EQ(MyModels::shown().size(), 2u) << "both dropped models were added all the same";
}

TEST_F(MyModelsGallery, ADropOnTheHomeScreenOpensMyModels) {
  ASSERT_TRUE(engine.openScene("Home"));
  engine.frame(kStep);
  drop(elsewhere("tree.vox", boxModel(1, 1, 4)));
  // The drop itself makes the home screen change scenes; nothing is tapped here.
  for (int i = 0; i < 5 && engine.sceneName() != "Gallery"; ++i) engine.frame(kStep);
  ASSERT_EQ(engine.sceneName(), "Gallery");
  settle();
  EXPECT_FALSE(GlobalValues::isCategoryScene);
  EXPECT_EQ(GlobalValues::currentCategory, 1);
  EXPECT_EQ(shownModels(), 1);
}

// Removal and adding both change the list and the counter. The new model must get number 1
// whichever happens first, because removing number 0 doesn't set the counter back.
TEST_F(MyModelsGallery, RemovingAModelWhileAnotherIsImportedLosesNeither) {
  openMyModels();
  drop(elsewhere("old.vox", boxModel(2, 2, 2)));
  settle();
  drop(elsewhere("new.vox", boxModel(4, 4, 1)));
  // The import is under way or waiting to be added while the first model is removed.
  tap(*myTile(0)->child(3));
  engine.advance(0.4);
  tap(*panel("RemovePanel").findChild("Yes"));
  // Settling after the removal lets the waiting import be added to the list that has just been
  // shortened.
  settle();
  ASSERT_EQ(shownModels(), 1);
  EXPECT_EQ(MyModels::shown()[0].file, "new.vox");
  EXPECT_EQ(MyModels::shown()[0].model, 1);
  EXPECT_EQ(filesIn("My Models"), std::vector<std::string>{"new.vox"});
}

}  // namespace
}  // namespace bloc
