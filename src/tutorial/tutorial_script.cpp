/*
 * Holds the tutorial as a constant table of pages and finds the entry for a step number. An entry
 * carries the page's text along with the highlight, demo act, stamina, spurt phase and steering
 * that go with it, so one lookup yields what the step needs. Entries are chained by their next
 * number: 5 leads to 10, and 18 names itself. Steering runs across neighbours: step 15 shows with
 * 1, step 16 waits with 1 and shows with 3, step 17 waits with 3, so changing one entry's steering
 * on show means changing the next entry's waiting value too.
 */
#include "tutorial/tutorial_script.hpp"

#include <array>

#include "core/texts.hpp"

namespace zarvo::tutorial {
namespace {

// step, next, page, highlight, oval, demo action, stamina gain, spurt phase, steering while
// waiting, steering on the tick the page is shown
// clang-format off
constexpr std::array<ScriptStep, 15> kScript = {{
    {0, 1,
     {PageKind::Welcome,
      Mark("チュートリアルへようこそ！"),
      "",
      Mark("ここでは画面の見方と騎乗技術を学んで頂きます。"),
      Mark("まずは画面の見方からです。")},
     Highlight::Keep, {}, -1, 0, -1, 2, 2},
    {1, 2,
     {PageKind::Screen,
      Mark("画面の見方その１"),
      Mark("馬の誘導方向"),
      Mark("↑で内に、↓で外に誘導しています。"),
      Mark("→ならばまっすぐに走らせています。")},
     Highlight::Show, {77, 339, 45, 43}, -1, 0, -1, 2, 2},
    {2, 3,
     {PageKind::Screen,
      Mark("画面の見方その２"),
      Mark("馬の進路状態"),
      Mark("青ければ進路をふさぐ馬はいません。"),
      Mark("赤ならばどこかしらに進路をふさぐ馬がいます。")},
     Highlight::Show, {165, 338, 44, 44}, -1, 0, -1, 2, 2},
    {3, 4,
     {PageKind::Screen,
      Mark("画面の見方その３"),
      Mark("馬のスタミナ"),
      Mark("赤が残りのスタミナです。"),
      Mark("青は消費してしまったスタミナです。")},
     Highlight::Show, {77, 371, 225, 39}, -1, 0, -1, 2, 2},
    {4, 5,
     {PageKind::Screen,
      Mark("画面の見方その４"),
      Mark("馬の走行位置"),
      Mark("現在騎乗馬の走っている場所を赤点で示します。"),
      Mark("特にコーナーの部分を走っているかどうか気を付けましょう。")},
     Highlight::Show, {265, 317, 377, 145}, -1, 0, -1, 2, 2},
    {5, 10,
     {PageKind::Interlude,
      Mark("続いて騎乗技術について見ていきましょう。"),
      "",
      "",
      ""},
     Highlight::Hide, {}, -1, 0, -1, 2, 2},
    {10, 11,
     {PageKind::Technique,
      Mark("騎乗技術その１"),
      Mark("馬なりで走らせる"),
      Mark("操作方法：マウスを一切動かしません。"),
      Mark("馬に負担がかからないため、スタミナが全く減りません。")},
     Highlight::Keep, {}, -1, 0, -1, 2, 2},
    {11, 12,
     {PageKind::Technique,
      Mark("騎乗技術その２"),
      Mark("馬を軽く追う"),
      Mark("操作方法：マウスを少し前後に動かします。"),
      Mark("馬が少し加速します、スタミナが少しだけ減ります。")},
     Highlight::Keep, {}, 1, 0, -1, 2, 2},
    {12, 13,
     {PageKind::Technique,
      Mark("騎乗技術その３"),
      Mark("馬を強く追う"),
      Mark("操作方法：マウスを大きく前後に動かします。"),
      Mark("馬が加速します、スタミナがかなり減ります。")},
     Highlight::Keep, {}, 2, 0, -1, 2, 2},
    {13, 14,
     {PageKind::Technique,
      Mark("騎乗技術その４"),
      Mark("仕掛ける（肩にムチを入れる）"),
      Mark("操作方法：左クリックします。"),
      Mark("馬が気合を入れて走ります、その後スタミナが減りつづけます。")},
     Highlight::Keep, {}, 3, 50, 1, 2, 2},
    {14, 15,
     {PageKind::Technique,
      Mark("騎乗技術その５"),
      Mark("仕掛ける（ムチを入れる）"),
      Mark("操作方法：右クリックします。"),
      Mark("馬が全力で走ります、その後スタミナが大きく減りつづけます。")},
     Highlight::Keep, {}, 4, 50, 2, 2, 2},
    {15, 16,
     {PageKind::Technique,
      Mark("騎乗技術その６"),
      Mark("内に誘導する"),
      Mark("操作方法：マウスを左にずらします。"),
      Mark("馬を内に誘導します、コーナーでの負担が減ります。")},
     Highlight::Keep, {}, 0, 0, -1, 2, 1},
    {16, 17,
     {PageKind::Technique,
      Mark("騎乗技術その７"),
      Mark("外に誘導する"),
      Mark("操作方法：マウスを右にずらします。"),
      Mark("馬を外に誘導します、コーナーでの負担が増えます。")},
     Highlight::Keep, {}, 0, 0, -1, 1, 3},
    {17, 18,
     {PageKind::Farewell,
      Mark("騎乗に必要な知識はこれだけです。"),
      "",
      Mark("それでは健闘を祈ります！"),
      ""},
     Highlight::Keep, {}, -1, 0, -1, 3, 2},
    {18, 18,
     {PageKind::None,
      "",
      "",
      "",
      ""},
     Highlight::Keep, {}, -1, 0, -1, 2, 2},
}};
// clang-format on

}  // namespace

// Returns a reference into the constant table, so it stays valid for the whole run and nobody has
// to free it.
const ScriptStep& ScriptStepOf(int step) {
    // Searches by number because a step is not its position in the table: the gap after 5 puts
    // step 10 at index 6.
    for (const ScriptStep& s : kScript) {
        if (s.step == step) return s;
    }
    // Relies on the ending entry staying last in the table; a page appended after step 18 would
    // become the answer for unlisted numbers such as 7.
    return kScript.back();
}

}  // namespace zarvo::tutorial
