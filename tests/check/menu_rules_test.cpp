// Menu rules on a menu made in memory: object ranges with a hole, ranges past
// the object table, and states that end before they start.
#include <gtest/gtest.h>

#include "check/disc_check.h"

namespace lumora {
namespace {

DiscModel modelWithMenu(TIGMenu menu) {
    DiscModel model;
    model.complete = true;
    model.menusRead = true;
    StreamMenu stream;
    stream.file = "STREAM/00001.m2ts";
    stream.pid = 0x1400;
    stream.menu = std::move(menu);
    model.menus.push_back(std::move(stream));
    return model;
}

// Objects 0..19 but 6; one page with one button.
TIGMenu menuWithButton(const TIGbutton& button) {
    TIGMenu menu;
    for (std::uint16_t id = 0; id < 20; ++id) {
        TIGobject object;
        object.id = id;
        object.filled = id != 6;
        menu.objects.push_back(std::move(object));
    }
    menu.palettes.resize(1);
    TPage page;
    page.defaultSelectedButton = button.id;
    TBOG bog;
    bog.defaultValidButton = button.id;
    bog.buttons = {button};
    page.bogs = {bog};
    menu.ics.pages = {page};
    return menu;
}

std::vector<std::string> messages(const DiscModel& model) {
    std::vector<std::string> out;
    for (const Finding& finding : runRules(model, {})) {
        EXPECT_EQ(finding.rule, "button-object-missing");
        EXPECT_EQ(placeText(finding.place), "Page 0, button 0002");
        out.push_back(finding.message);
    }
    return out;
}

TEST(MenuRules, ButtonStatesNameTheirFirstMissingObject) {
    const struct {
        std::uint16_t start, end;
        const char* message;
    } cases[] = {
        {0, 5, nullptr},
        {0, 19, "normal 0000-0013 names object 0006, which is not in the menu."},
        {7, 19, nullptr},
        {7, 25, "normal 0007-0019 names object 0014, which is not in the menu."},
        {22, 30, "normal 0016-001E names object 0016, which is not in the menu."},
        {5, 6, "normal 0005-0006 names object 0006, which is not in the menu."},
        {9, 4, "normal 0009-0004 ends before it starts."},
        {0, 0xFFFE, "normal 0000-FFFE names object 0006, which is not in the menu."},
    };
    for (const auto& c : cases) {
        TIGbutton button = IGbutton(2);
        button.normalStart = c.start;
        button.normalEnd = c.end;
        const auto found = messages(modelWithMenu(menuWithButton(button)));
        if (c.message == nullptr) {
            EXPECT_TRUE(found.empty()) << c.start << "-" << c.end;
        } else {
            ASSERT_EQ(found.size(), 1u) << c.start << "-" << c.end;
            EXPECT_EQ(found[0], std::string("IG stream 1400: ") + c.message);
        }
    }
}

TEST(MenuRules, EveryStateOfAButtonInOneFinding) {
    TIGbutton button = IGbutton(2);
    button.normalStart = button.normalEnd = 6;
    button.selectedStart = 1;
    button.selectedEnd = 3;
    button.activatedStart = 30;
    button.activatedEnd = 30;
    EXPECT_EQ(messages(modelWithMenu(menuWithButton(button))),
              (std::vector<std::string>{
                  "IG stream 1400: normal 0006-0006 names object 0006, which is not in the menu, "
                  "activated 001E-001E names object 001E, which is not in the menu."}));
}

}  // namespace
}  // namespace lumora
