// Every English text, printed where the game prints it and at its size, must stay inside the
// room its Japanese text has there: its column, its panel, its button, the window. One list
// names every text that does not fit, so that a translator sees them all at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/texts.hpp"
#include "data/calendar.hpp"
#include "data/horse_record.hpp"
#include "data/rosters.hpp"
#include "epilogue/epilogue_steps.hpp"
#include "prep/runner_identity.hpp"
#include "present/font.hpp"
#include "support/test_game.hpp"
#include "tutorial/tutorial_script.hpp"

namespace zarvo {
namespace {

// Measures texts against the room each has on its screen and gathers the misfits in problems
// instead of failing at the first. The rooms are written out as numbers at each call, so a screen
// whose layout changes needs its numbers changed here as well.
class EnglishLayout {
  public:
    EnglishLayout() { t.Start(); }
    // False when the game started in Japanese; the checks would then measure the Japanese texts
    // and prove nothing about the English.
    bool Ready() const { return t.game.texts.code == "en"; }

    // The text's ink, printed with its left at `x`, must end before `right`.
    void Fits(std::string_view where, std::string_view text, double points, int x, int right) {
        // Much wider than the window, so that a text too long for the screen is still drawn whole
        // and its true end can be reported.
        present::Surface scratch(1600, 120, present::kBlack);
        // The text is drawn at 0 and x is added afterwards. Ink reaching 188 in a column from 112
        // to 308 ends at 300 and fits; ink reaching 200 ends at 312 and is reported. Ending
        // exactly at the limit is allowed.
        const present::Rect ink = t.game.window.GothicFont().Draw(
            scratch, text, present::PointsToPixels(points), present::kWhite, 0, 0);
        // A text without ink counts as a problem too, or an empty translation would pass as one
        // that fits. Callers therefore leave out texts that are meant to be empty.
        if (ink.Empty()) {
            problems.push_back(std::string(where) + ": \"" + std::string(text) + "\" shows nothing");
        } else if (x + ink.right > right) {
            problems.push_back(std::string(where) + ": \"" + std::string(text) + "\" ends at " +
                               std::to_string(x + ink.right) + ", its room at " + std::to_string(right));
        }
    }
    int Width(std::string_view text, double points) {
        // The measured width, not the ink's edge, is what is needed where another text follows
        // this one or is aligned beside it.
        return t.game.window.GothicFont().Measure(text, present::PointsToPixels(points));
    }
    // Centred on a button or the window: the whole width must fit.
    void FitsWidth(std::string_view where, std::string_view text, double points, int width) {
        // A centred text has equal space on both sides, so it is enough to compare it with the
        // whole width as if it began at 0.
        Fits(where, text, points, 0, width);
    }

    std::string_view Tr(std::string_view japanese) { return zarvo::Tr(t.game, japanese); }
    std::string_view Name(std::string_view padded) { return TrName(t.game, padded); }
    std::string Format(std::string_view japanese, std::initializer_list<std::string_view> arguments) {
        return TrFormat(t.game, japanese, arguments);
    }
    const data::GameTables& Tables() const { return t.game.tables; }

    // One entry for each misfit, in the order of the checks; the test passes if this stays empty.
    std::vector<std::string> problems;
    test::TestGame t{{.language = "en"}};
};

// Every horse name a card, a result table or the race screen may show.
std::vector<std::string> AllHorseNames(const data::GameTables& tables) {
    // Names stay padded as the tables hold them, and the caller translates them. A horse that
    // appears in several rows is listed each time, so a name that is too long can be reported more
    // than once.
    std::vector<std::string> names;
    for (int s = 0; s < data::kScenarioCount; ++s) {
        for (int k = 0; k < data::kRideablePerScenario; ++k)
            names.push_back(data::HorseNameOf(tables.Rideable(s, k)));
        for (int r = 0; r < data::kRosterRows; ++r)
            names.push_back(data::HorseNameOf(tables.RosterRow(s, r)));
    }
    return names;
}

TEST(EnglishLayoutTest, EveryTextFitsWhereItIsShown) {
    EnglishLayout l;
    // The game has already been started by now. Without the data it would not be in English, so
    // this skip has to come before the assertion on Ready.
    if (test::GeneratedDataFolder().empty()) GTEST_SKIP() << "the generated data files are not built";
    ASSERT_TRUE(l.Ready()) << "no English catalogue";
    const data::GameTables& tables = l.Tables();
    const std::vector<std::string> horses = AllHorseNames(tables);

    // Buttons: the caption at 14.25 points, centred inside the two-pixel frame.
    for (const char* caption : {"ゲームスタート　難易度：低", "ゲームスタート　難易度：中",
                                "ゲームスタート　難易度：高", "チュートリアル（操作説明）", "終了"})
        l.FitsWidth("title button", l.Tr(caption), 14.25, 616);
    // The room is the button's width less two pixels of frame on either side: 76 is what an
    // 80-pixel button leaves, 296 what a 300-pixel one leaves.
    for (int s = 0; s < data::kScenarioCount; ++s)
        l.FitsWidth("scenario button", l.Tr(data::ScenarioName(s)), 14.25, 616);
    l.FitsWidth("back button", l.Tr("戻る"), 14.25, 76);
    l.FitsWidth("horse screen's decide button", l.Tr("決定"), 14.25, 296);

    // The first-run window, 389 pixels wide.
    for (const char* line :
         {"ゲーム中はESCキーを押すことで、", "いつでもこのタイトル画面に戻れます。",
          "また、ALTキーとF4キーを", "同時に押すことで、", "いつでもゲームを終了できます。"})
        l.Fits("first-run window", l.Tr(line), 12, 20, 387);

    // Headings, outlined from the window's left edge.
    for (const char* heading : {"シナリオを選んで下さい", "騎乗馬を選んで下さい", "チュートリアル"})
        l.Fits("heading", l.Tr(heading), 24, 0, 638);

    // The scenario panels: 10..200 and 250..450.
    for (int s = 0; s < data::kScenarioCount; ++s) {
        // The bullets are measured along with the name, since they take up part of the same 190
        // pixels.
        l.Fits("scenario panel", l.Format("●%s●", {l.Tr(data::ScenarioName(s))}), 16, 10, 200);
        for (int r = 0; r < data::kRacesPerScenario; ++r) {
            const data::RaceEntry& race = tables.Race(s, r);
            // The panel's list is checked up to the first unnamed entry or the final race,
            // whichever comes first. The loops for the race card further down stop only at an
            // unnamed entry, so they do measure the final race.
            if (race.Name.empty() || race.ClearCondition == data::kFinalRace) break;
            l.Fits("scenario panel's race list", l.Tr(race.Name), 12, 10, 200);
        }
        for (int k = 0; k < data::kRideablePerScenario; ++k)
            l.Fits("scenario panel's horses", l.Name(data::HorseNameOf(tables.Rideable(s, k))), 14, 250, 450);
    }
    for (const char* mark : {"★クリア済★", "★未クリア★"}) l.Fits("scenario panel", l.Tr(mark), 14, 10, 200);
    l.Fits("scenario panel", l.Tr("●騎乗可能馬●"), 16, 250, 450);

    // The horse panel, 10..200: the name, then the details at 12 points.
    for (int s = 0; s < data::kScenarioCount; ++s) {
        for (int k = 0; k < data::kRideablePerScenario; ++k)
            l.Fits("horse panel", l.Name(data::HorseNameOf(tables.Rideable(s, k))), 16, 10, 200);
    }
    // Asks for the names at style numbers 0, 5, 10 and 15. If StyleName comes to tell other
    // numbers apart, this loop and the race card's below have to follow.
    for (int style = 0; style < 20; style += 5)
        l.Fits("horse panel", l.Format("脚質：%s", {l.Tr(data::StyleName(style))}), 12, 10, 200);
    // Arguments are put in as they stand, so words go through Tr first, while the squares and
    // numbers need no translation.
    l.Fits("horse panel", l.Format("能力：%s", {"□□□□□□□"}), 12, 10, 200);
    l.Fits("horse panel", l.Format("距離：%d～%d", {"1000", "3600"}), 12, 10, 200);

    // The race card and the result table, row by row.
    for (int s = 0; s < data::kScenarioCount; ++s) {
        for (int r = 0; r < data::kRacesPerScenario; ++r) {
            const data::RaceEntry& race = tables.Race(s, r);
            if (race.Name.empty()) break;
            // The distance is part of the title and takes room from the name, so the two are
            // measured together.
            l.Fits("race card title", l.Format("%s(%dm)", {l.Tr(race.Name), std::to_string(race.Distance)}),
                   20, 0, 638);
            l.Fits("race screen title", l.Tr(race.Name), 20, 0, 638);
            l.Fits("analysis title",
                   l.Format("レース分析　%s %dm", {l.Tr(race.Name), std::to_string(race.Distance)}), 16, 4,
                   638);
        }
    }
    for (std::uint8_t c = 0; c < 3; ++c)
        l.Fits("clear condition", l.Tr(data::ClearConditionLine(c)), 14, 40, 638);
    // Each name is tried in every place that shows it. The card and the result both give it 196
    // pixels, the race screen 199, and the analysis has 380 but puts words in front of the name.
    for (const std::string& name : horses) {
        l.Fits("race card's name column", l.Name(name), 12, 112, 308);
        l.Fits("result's name column", l.Name(name), 12, 174, 370);
        l.Fits("race screen's name", l.Name(name), 12, 11, 210);
        l.Fits("analysis rival", l.Format("勝ち馬 %s", {l.Name(name)}), 12, 120, 500);
        l.Fits("analysis rival", l.Format("2着馬 %s", {l.Name(name)}), 12, 120, 500);
    }
    for (int style = 0; style < 20; style += 5) {
        // The context picks a short form of the style's name, apart from the full one in the horse
        // panel, because the card's column is only 37 pixels wide.
        const std::string_view shortForm = TrContext(l.t.game, "race card", data::StyleName(style));
        l.Fits("race card's style column", shortForm, 12, 311, 348);
        l.Fits("race screen's style", shortForm, 12, 211, 265);
    }
    for (int j = 0; j < data::kJockeyCount; ++j) {
        // Riders are set at 9 points, in columns 57 pixels wide on both the card and the result.
        l.Fits("race card's rider column", l.Name(tables.Rider(j).Name), 9, 351, 408);
        l.Fits("result's rider column", l.Name(tables.Rider(j).Name), 9, 373, 430);
    }
    l.Fits("race card's rider column", l.Tr("ＹＯＵ"), 9, 351, 408);
    // Each rank and place is looked up as a whole text, not put together from a number and a word,
    // so all sixteen have to be measured.
    for (int n = 1; n <= 16; ++n) {
        l.Fits("race card's favourite column", l.Tr(prep::PopularityText(n)), 12, 414, 507);
        l.Fits("result's favourite column", l.Tr(prep::PopularityText(n)), 12, 436, 529);
        l.Fits("result's place column", l.Tr(prep::PlaceText(n)), 12, 120, 170);
    }
    l.FitsWidth("result's replay hint", l.Tr("R：リプレイ　A：レース分析"), 10.5, 640);
    l.Fits("replay mark", l.Tr("リプレイ 4×"), 14, 447, 636);
    l.Fits("replay mark", l.Tr("リプレイ 1×"), 14, 447, 636);
    l.Fits("replay mark", l.Tr("Space：速さ　Esc：戻る"), 10.5, 447, 636);
    for (const char* line :
         {"G：自己ベストのゴーストと走る", "ゴースト：オン　G：消す",
          "ゴースト：このレースの自己ベストはまだありません",
          "ゴースト：自己ベストのリプレイが残っていません", "ゴースト：自己ベストのリプレイが壊れています"})
        l.FitsWidth("race card's ghost line", l.Tr(line), 12, 640);
    l.Fits("shelf's GIF key", l.Tr("G：GIFに書き出す"), 10.5, 8, 632);
    for (const char* status :
         {"GIFを書き出しています…", "GIFを書き出しました：", "このレースは書き出せません："})
        l.Fits("shelf's GIF status", l.Tr(status), 12, 8, 320);

    // The career's end, from x 150.
    for (int s = 0; s < data::kScenarioCount; ++s) {
        // The line is drawn at 150, but its coloured copy lies one pixel further right, hence 151
        // here and for the lines below.
        for (int k = 0; k < data::kRideablePerScenario; ++k)
            l.Fits("career end", l.Format("あなたと%sは", {l.Name(data::HorseNameOf(tables.Rideable(s, k)))}),
                   14, 151, 638);
    }
    for (const char* line :
         {"惜しくも敗れ去ってしまいました。", "しかしチャンスはいくらでもあります。", "また頑張りましょう。",
          "厳しい戦いを見事な成績でこなしました。", "今度はさらに好成績を目指しましょう。",
          "厳しい戦いを見事に勝ち続けました。", "さあ他の馬達が名騎手を待っていますよ。",
          "次なる愛馬とのコンビを楽しみにしています。"})
        l.Fits("career end", l.Tr(line), 14, 151, 638);

    // The tutorial's panel, 20..619: a title shares its line with the subtitle.
    for (int step = tutorial::kFirstStep; step <= tutorial::kLastStep; ++step) {
        const tutorial::Page& page = tutorial::ScriptStepOf(step).page;
        // Steps without a page show no text, and measuring their empty titles would report false
        // problems.
        if (page.kind == tutorial::PageKind::None) continue;
        const bool technique = page.kind == tutorial::PageKind::Technique;
        const int subtitleX = technique ? 180 : 200;
        const bool subtitled = !page.subtitle.empty();
        // A title with a subtitle has to end four pixels before it, at 176 on a technique page and
        // 196 on the others. Without one it may run to the panel's edge.
        l.Fits("tutorial title", l.Tr(page.title), 12, 20, subtitled ? subtitleX - 4 : 619);
        if (subtitled) l.Fits("tutorial subtitle", l.Tr(page.subtitle), 12, subtitleX, 619);
        // The second and third lines are optional, and Fits would report an empty one as showing
        // nothing.
        if (!page.line2.empty()) l.Fits("tutorial line", l.Tr(page.line2), 12, 20, 619);
        if (!page.line3.empty()) l.Fits("tutorial line", l.Tr(page.line3), 12, 20, 619);
    }

    // The epilogue: captions centred in the window, credits in two columns.
    for (int step = 0; step < epilogue::kCreditsStep; ++step) {
        // Only caption steps have a text to measure; the other kinds are passed over.
        if (epilogue::KindOfStep(step) == epilogue::StepKind::Caption)
            l.FitsWidth("epilogue caption", l.Tr(epilogue::CaptionOfStep(step)), 24, 640);
    }
    // A line that starts left of 260 belongs to the left column and has to end by 255, clear of
    // the right one; the others may run on to 638. The added pixel is the offset of the coloured
    // copy.
    for (const epilogue::CreditLine& line : epilogue::CreditLines())
        l.Fits("credits", l.Tr(line.text), 16, line.x0 + 1, line.x0 < 260 ? 255 : 638);

    // The analysis page: the labels left of the graphs (which start at x 72), the legend row.
    l.Fits("analysis place", l.Format("あなた %d着", {"16"}), 12, 4, 118);
    // The labels end by 70, which leaves two pixels before the graphs.
    for (const char* label : {"スタミナ", "騎乗", "先頭", "との差", "進路", "残り(m)"})
        l.Fits("analysis label", l.Tr(label), 10.5, 4, 70);
    l.Fits("analysis note", l.Format("スタミナ切れ：残り%dm", {"3600"}), 10.5, 0, 300);
    l.Fits("analysis legend", l.Tr("A・Esc・クリック：結果に戻る"), 9, 470, 638);
    for (const char* legend : {"赤線：あなた", "赤線：あなた　青線：勝ち馬", "赤線：あなた　青線：2着馬"})
        l.Fits("analysis legend", l.Tr(legend), 9, 8, 188);
    // The three names stand in a row, each taking 12 pixels before it and 10 after. Widths of 40,
    // 30 and 35 would carry x from 190 to 252, 304 and 361. The row has to stop at 470, where the
    // key hint checked above begins.
    int x = 190;
    for (const char* name : {"馬なり", "追う", "ムチ"}) {
        x += 12 + l.t.game.window.GothicFont().Measure(l.Tr(name), present::PointsToPixels(9)) + 10;
    }
    // Added by hand, because the limit holds for the three names together and no single text is at
    // fault.
    if (x > 470)
        l.problems.push_back("analysis legend: the ride colours run to " + std::to_string(x) + ", past 470");
    // The advice, with the widest numbers a race gives.
    for (const char* line :
         {"スタミナ切れ：残り%dm。道中は追いすぎず温存を", "スタミナ切れ：残り%dm。ムチが早く末脚が持たない",
          "直線の入口で先頭から%dm：道中はもっと前に", "スタミナ%dが残った：もっと早く追い出せる"})
        l.Fits("advice", l.Format(line, {"3600"}), 14, 20, 631);
    l.Fits("advice", l.Format("道中の%d%%で追った：マウスを止めて馬なりに", {"100"}), 14, 20, 631);
    l.Fits("advice", l.Format("直線（残り%dm）より前にムチ%d回：早すぎ", {"480", "99"}), 14, 20, 631);
    l.Fits("advice", l.Format("スタミナ%dが残った：残り%dmのムチは遅い", {"100", "200"}), 14, 20, 631);
    // Seconds and tenths are separate arguments, filled in by order, so 999 and 9 stand for 999.9
    // seconds.
    l.Fits("advice", l.Format("前と外をふさがれた時間：%d.%d秒。早めに外へ", {"999", "9"}), 14, 20, 631);
    l.Fits("advice", l.Format("%d着：勝ち馬との差%dm", {"16", "999"}), 14, 20, 631);
    for (const char* line : {"ムチなし：直線で左クリック、続けて右クリック",
                             "1着！この乗り方を次のレースでも", "1着！さらに楽に勝つには："})
        l.Fits("advice", l.Tr(line), 14, 20, 631);

    // The replay mark, right of the race view; the pause after the speed.
    for (const char* speed : {"リプレイ ½×", "リプレイ 1×", "リプレイ 4×"}) {
        // The pause begins where the speed's text ends, so its room depends on the translation of
        // the speed. A speed 70 pixels wide puts the pause at 517 and leaves it 119 pixels. This x
        // belongs to the loop and hides the legend's.
        const int x = 446 + l.Width(l.Tr(speed), 14);
        l.Fits("replay mark", l.Tr(speed), 14, 447, 636);
        l.Fits("replay mark's pause", l.Tr("停止中"), 14, x + 1, 636);
    }
    for (const char* line : {"↑↓：½×～4×　←→：5秒", "P：一時停止　A：レース分析", "P：一時停止"})
        l.Fits("replay mark", l.Tr(line), 10.5, 447, 636);
    // Where a replay asked for ends, on a panel in the mark's place.
    l.Fits("replay's end", l.Tr("リプレイ終了"), 14, 448, 633);
    for (const char* line : {"A：レース分析", "Esc・クリック：タイトルへ"})
        l.Fits("replay's end", l.Tr(line), 10.5, 448, 633);

    // The personal bests, right-aligned on the race card's title line and its condition's.
    const int bestWidth = l.Width(l.Format("自己ベスト %d着", {"16"}) + " 9:59.9", 14);
    int horseWidth = l.Width(l.Format("この馬で %d着", {"16"}) + " 9:59.9", 14);
    // Either of these two texts can stand beside the clear condition, so the wider one sets the
    // limit.
    horseWidth = std::max(horseWidth, l.Width(l.Tr("この馬では初めて"), 14));
    for (int s = 0; s < data::kScenarioCount; ++s) {
        for (int r = 0; r < data::kRacesPerScenario; ++r) {
            const data::RaceEntry& race = tables.Race(s, r);
            if (race.Name.empty()) break;
            // The best ends at 632 and the title has to stop eight pixels before it begins: a best
            // 150 pixels wide leaves the title room up to 474.
            l.Fits("race card title beside the best",
                   l.Format("%s(%dm)", {l.Tr(race.Name), std::to_string(race.Distance)}), 20, 0,
                   632 - bestWidth - 8);
        }
    }
    // The same rule on the line below, where the condition starts at 40 and the ride with this
    // horse stands on the right.
    for (std::uint8_t c = 0; c < 3; ++c)
        l.Fits("clear condition beside the best with this horse", l.Tr(data::ClearConditionLine(c)), 14, 40,
               632 - horseWidth - 8);

    // The shelf: the heading left of the count, the row's columns, the keys and the status lines.
    l.Fits("shelf heading", l.Tr("リプレイ一覧"), 20, 9, 400);
    l.Fits("shelf count", l.Format("%d件　%d/%dページ", {"500", "36", "36"}), 12, 401, 636);
    for (int s = 0; s < data::kScenarioCount; ++s) {
        for (int r = 0; r < data::kRacesPerScenario; ++r) {
            const data::RaceEntry& race = tables.Race(s, r);
            if (race.Name.empty()) break;
            l.Fits("shelf's race column", l.Name(race.Name), 12, 105, 280);
        }
        for (int k = 0; k < data::kRideablePerScenario; ++k)
            l.Fits("shelf's horse column", l.Name(data::HorseNameOf(tables.Rideable(s, k))), 12, 283, 428);
    }
    l.Fits("shelf's race column", l.Tr("（不明なレース）"), 12, 105, 280);
    // The row's columns are parted by three pixels: one ends at 492 and the next starts at 495.
    // Widening one means moving those after it, here and on the screen.
    for (const char* difficulty : {"難易度低", "難易度中", "難易度高"})
        l.Fits("shelf's difficulty column", l.Tr(difficulty), 12, 431, 492);
    l.Fits("shelf's place column", l.Format("%d着", {"16"}), 12, 495, 538);
    l.Fits("shelf's won column", l.Tr("★優勝"), 12, 541, 594);
    l.Fits("shelf's kept column", l.Tr("保存"), 12, 597, 636);
    // All the keys share a single line, so lengthening any one of them can push the last past the
    // edge.
    l.Fits("shelf keys", l.Tr("↑↓：選ぶ　←→：ページ　Enter：見る　K：保存　D：削除　Esc：戻る"), 10.5, 9,
           632);
    // The compare key follows the GIF key on its line.
    for (const char* line : {"C：レース分析で比べる騎乗に選ぶ", "C：比べる騎乗を選び直す（青の印）"})
        l.Fits("shelf's compare key", l.Tr(line), 10.5, 9 + l.Width(l.Tr("G：GIFに書き出す"), 10.5) + 24,
               632);
    // The reason follows the translated words on the same line, so the two are measured as one
    // text.
    l.Fits("shelf status",
           std::string(l.Tr("このレースは見られません：")) + "its race is not in this game's calendar", 12, 9,
           632);
    l.Fits("shelf status", l.Format("%d件のファイルは読めませんでした", {"500"}), 12, 9, 632);
    l.Fits("shelf, empty", l.Tr("残っているレースはありません"), 14, 41, 632);
    for (const char* line :
         {"このレースは消えずに残ります", "保存できませんでした", "保存しました：消えずに残ります",
          "もう一度Dで削除します", "削除できませんでした", "削除しました", "比べる騎乗の印を外しました",
          "このレースとは比べられません", "このレースの分析で比べます"})
        l.Fits("shelf status", l.Tr(line), 12, 9, 632);

    // Two rides compared: the other ride's line in the header, the legend, the line of a ride
    // that could not be compared (right-aligned, clear of the longest title), the advice.
    for (const char* other : {"ベスト %d着", "選んだ騎乗 %d着"})
        l.Fits("analysis other ride", l.Format(other, {"16"}) + " 9:59.9", 12, 120, 500);
    // These legends share the row with the ride colours, which start at 190, so they have to end
    // by 188.
    for (const char* legend : {"赤線：今回　青線：ベスト", "赤線：今回　青線：選んだ騎乗"})
        l.Fits("analysis legend", l.Tr(legend), 9, 8, 188);
    for (const char* problem : {"比較なし：このゲームにないレース", "比較なし：ファイルが壊れています"}) {
        for (int s = 0; s < data::kScenarioCount; ++s) {
            for (int r = 0; r < data::kRacesPerScenario; ++r) {
                const data::RaceEntry& race = tables.Race(s, r);
                if (race.Name.empty()) break;
                // The problem's text is aligned to end at 624, and the title has to stop six
                // pixels before it. A problem 180 pixels wide leaves the title room up to 438.
                // Each problem is tried with each race, since the longest title decides.
                l.Fits("analysis title beside the comparison's problem",
                       l.Format("レース分析　%s %dm", {l.Tr(race.Name), std::to_string(race.Distance)}), 16,
                       4, 624 - l.Width(l.Tr(problem), 9) - 6);
            }
        }
    }
    // The same argument serves the places and the seconds. 99.9 is wider than any two-digit place,
    // so the lines about places are held to a stricter measure than they need.
    for (const char* line :
         {"比べた騎乗より%d着上：この乗り方を次のレースでも", "比べた騎乗より%d着上！さらに良くするには：",
          "比べた騎乗より%d着下", "比べた騎乗より%s秒速い：この乗り方を次のレースでも",
          "比べた騎乗より%s秒速い！さらに良くするには：", "比べた騎乗より%s秒遅い"})
        l.Fits("advice", l.Format(line, {"99.9"}), 14, 20, 631);
    // Two of these lines have a single mark, for which the second argument is spare; the others
    // take both distances.
    for (const char* line :
         {"スタミナ切れ：残り%dm、比べた騎乗は最後まで持った", "スタミナ切れ：残り%dm、比べた騎乗は残り%dm",
          "ムチが早い：残り%dm、比べた騎乗は残り%dm", "ムチが遅い：残り%dm、比べた騎乗は残り%dm",
          "ムチなし：比べた騎乗は残り%dmからムチ", "直線の入口で先頭から%dm、比べた騎乗は%dm"})
        l.Fits("advice", l.Format(line, {"3600", "3600"}), 14, 20, 631);
    l.Fits("advice", l.Format("スタミナ%dが残った、比べた騎乗は%d", {"120", "120"}), 14, 20, 631);
    l.Fits("advice", l.Format("ふさがれた時間%s秒、比べた騎乗は%s秒", {"99.9", "99.9"}), 14, 20, 631);

    // The list is joined into one failure message, with each misfit on a line of its own.
    std::string all;
    for (const std::string& p : l.problems) all += p + "\n";
    EXPECT_TRUE(l.problems.empty()) << l.problems.size() << " English texts do not fit:\n" << all;
}

}  // namespace
}  // namespace zarvo
