// The IG menus of the stream files: buttons, their neighbours, defaults,
// objects, sounds and commands, the effects' objects, windows and palettes,
// and the buttons nothing leads to.
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "check/rule_support.h"
#include "core/text.h"

namespace lumora::checks {
namespace {

constexpr std::uint32_t kOperandUsed = 0x80000000u;

std::string id4(std::uint32_t id) {
    return hexText(id, 4);
}

bool objectFilled(const TIGMenu& menu, std::uint32_t id) {
    return id < menu.objects.size() && menu.objects[id].filled;
}

// A palette slot is filled when a palette segment gave it its id; slot 0
// cannot tell, and counts as filled when the table has it.
bool paletteFilled(const TIGMenu& menu, std::uint32_t id) {
    return id < menu.palettes.size() && menu.palettes[id].id == id;
}

class MenuChecker {
public:
    MenuChecker(const StreamMenu& menu, const DiscLookup& disc, FindingList& out)
        : stream_(menu), menu_(menu.menu), disc_(disc), out_(out) {
        filledBefore_.assign(menu_.objects.size() + 1, 0);
        for (std::size_t id = 0; id < menu_.objects.size(); ++id)
            filledBefore_[id + 1] = filledBefore_[id] + (menu_.objects[id].filled ? 1 : 0);
    }

    void run() {
        for (std::size_t p = 0; p < menu_.ics.pages.size(); ++p)
            checkPage(p, menu_.ics.pages[p]);
        findButtonsWithoutWayIn();
    }

private:
    void add(std::string_view rule, FindingPlace place, std::string message, std::string fix) {
        out_.add(rule, stream_.file, std::move(place), std::move(message), std::move(fix));
    }

    std::string pidText() const { return "IG stream " + id4(stream_.pid) + ": "; }

    void checkPage(std::size_t p, const TPage& page) {
        std::set<std::uint16_t> ids;
        for (const TBOG& bog : page.bogs) {
            for (const TIGbutton& button : bog.buttons) {
                if (!ids.insert(button.id).second) {
                    add("button-id-duplicate", FindingPlace::button(p, button.id),
                        pidText() + "button id " + id4(button.id) +
                            " is given to two buttons of the page.",
                        "Give each button of the page an id of its own.");
                }
            }
        }
        checkDefaults(p, page, ids);
        if (!paletteFilled(menu_, page.palette)) {
            add("palette-missing", FindingPlace::page(p),
                pidText() + "the page's palette " + hexText(page.palette, 2) +
                    " is not in the menu.",
                "Point the page at one of the menu's palettes.");
        }
        checkEffects(p, page.inEffects, true);
        checkEffects(p, page.outEffects, false);
        for (const TBOG& bog : page.bogs) {
            for (const TIGbutton& button : bog.buttons)
                checkButton(p, button, ids);
        }
    }

    void checkDefaults(std::size_t p, const TPage& page, const std::set<std::uint16_t>& ids) {
        if (page.defaultSelectedButton != kIgNone && ids.count(page.defaultSelectedButton) == 0) {
            add("button-default-missing", FindingPlace::page(p),
                pidText() + "default selected button " + id4(page.defaultSelectedButton) +
                    " is not on the page.",
                "Point it at a button of the page, or at FFFF (none).");
        }
        const std::uint16_t activated = page.defaultActivatedButton;
        if (activated != kIgNone && activated != kIgSelectedButton && ids.count(activated) == 0) {
            add("button-default-missing", FindingPlace::page(p),
                pidText() + "default activated button " + id4(activated) + " is not on the page.",
                "Point it at a button of the page, or at FFFF (none).");
        }
        for (std::size_t b = 0; b < page.bogs.size(); ++b) {
            const TBOG& bog = page.bogs[b];
            if (bog.defaultValidButton == kIgNone) continue;
            const bool inBog = std::any_of(
                bog.buttons.begin(), bog.buttons.end(),
                [&bog](const TIGbutton& button) { return button.id == bog.defaultValidButton; });
            if (inBog) continue;
            add("button-default-missing", FindingPlace::bog(p, b),
                pidText() + "default valid button " + id4(bog.defaultValidButton) +
                    " is not in the BOG.",
                "Point it at a button of the BOG.");
        }
    }

    void checkEffects(std::size_t p, const Teffectseq& sequence, bool in) {
        std::set<std::uint8_t> windows;
        for (const TWindow& window : sequence.windows)
            windows.insert(window.id);
        for (std::size_t e = 0; e < sequence.effects.size(); ++e) {
            const Teffect& effect = sequence.effects[e];
            const FindingPlace place = FindingPlace::effect(p, in, e);
            if (!paletteFilled(menu_, effect.palette)) {
                add("palette-missing", place,
                    pidText() + "the effect's palette " + hexText(effect.palette, 2) +
                        " is not in the menu.",
                    "Point the effect at one of the menu's palettes.");
            }
            for (const TCompositionObject& object : effect.objects) {
                if (!objectFilled(menu_, object.objectId)) {
                    add("effect-object-missing", place,
                        pidText() + "composition object " + id4(object.objectId) +
                            " is not in the menu.",
                        "Point it at one of the menu's objects.");
                } else if (windows.count(object.windowId) == 0) {
                    add("effect-object-missing", place,
                        pidText() + "composition object " + id4(object.objectId) +
                            " is shown in window " + std::to_string(object.windowId) +
                            ", which the effect sequence does not have.",
                        "Point it at one of the sequence's windows.");
                }
            }
        }
    }

    void checkButton(std::size_t p, const TIGbutton& button, const std::set<std::uint16_t>& ids) {
        const FindingPlace place = FindingPlace::button(p, button.id);
        std::vector<std::string> missing;
        const std::pair<const char*, std::uint16_t> neighbours[] = {{"upper", button.upper},
                                                                    {"lower", button.lower},
                                                                    {"left", button.left},
                                                                    {"right", button.right}};
        for (const auto& [direction, id] : neighbours) {
            if (ids.count(id) == 0) missing.push_back(std::string(direction) + " " + id4(id));
        }
        if (!missing.empty()) {
            add("button-neighbour-missing", place,
                pidText() + "neighbour " + joined(missing) + " is not on the page.",
                "Point the neighbour at a button of the page (the button itself when there is "
                "none that way).");
        }
        checkStateObjects(place, button);
        checkSounds(place, button);
        CommandList list;
        list.commands = &button.commands;
        list.context = CommandContext::Button;
        list.file = stream_.file;
        list.menu = &menu_;
        list.page = p;
        const std::uint16_t id = button.id;
        list.place = [p, id](std::size_t line) { return FindingPlace::buttonCommand(p, id, line); };
        checkCommands(list, disc_, out_);
    }

    void checkStateObjects(const FindingPlace& place, const TIGbutton& button) {
        std::vector<std::string> faults;
        const struct {
            const char* state;
            std::uint16_t start;
            std::uint16_t end;
        } states[] = {{"normal", button.normalStart, button.normalEnd},
                      {"selected", button.selectedStart, button.selectedEnd},
                      {"activated", button.activatedStart, button.activatedEnd}};
        for (const auto& state : states) {
            if (state.start == kIgNone) continue;
            if (state.end < state.start) {
                faults.push_back(std::string(state.state) + " " + id4(state.start) + "-" +
                                 id4(state.end) + " ends before it starts");
                continue;
            }
            if (const auto missing = firstMissingObject(state.start, state.end)) {
                faults.push_back(std::string(state.state) + " " + id4(state.start) + "-" +
                                 id4(state.end) + " names object " + id4(*missing) +
                                 ", which is not in the menu");
            }
        }
        if (faults.empty()) return;
        add("button-object-missing", place, pidText() + joined(faults) + ".",
            "Point the state at objects the menu holds.");
    }

    // The first id of start..end the object table does not fill.  A state
    // may span thousands of ids on every button of a hostile menu, so the
    // table's filled slots are counted once and searched.
    std::optional<std::uint32_t> firstMissingObject(std::uint32_t start, std::uint32_t end) const {
        const std::size_t slots = menu_.objects.size();
        if (start >= slots) return start;
        const auto allFilled = [this, start](std::uint32_t last) {
            return filledBefore_[last + 1] - filledBefore_[start] == last - start + 1;
        };
        const std::uint32_t lastSlot =
            std::min<std::uint32_t>(end, static_cast<std::uint32_t>(slots - 1));
        if (allFilled(lastSlot)) {
            if (end == lastSlot) return std::nullopt;
            return lastSlot + 1;
        }
        // The smallest last id whose run from start is not all filled.
        std::uint32_t low = start;
        std::uint32_t high = lastSlot;
        while (low < high) {
            const std::uint32_t middle = low + (high - low) / 2;
            if (allFilled(middle)) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    }

    void checkSounds(const FindingPlace& place, const TIGbutton& button) {
        const auto entries = disc_.soundEntries();
        if (!entries) return;
        std::vector<std::string> missing;
        if (button.selectedSound != kIgNoSound && button.selectedSound >= *entries)
            missing.push_back("selected sound " + hexText(button.selectedSound, 2));
        if (button.activatedSound != kIgNoSound && button.activatedSound >= *entries)
            missing.push_back("activated sound " + hexText(button.activatedSound, 2));
        if (missing.empty()) return;
        add("button-sound-missing", place,
            pidText() + joined(missing) + " is beyond sound.bdmv, which holds " +
                countedRange(*entries, "sound", "sounds") + ".",
            "Point the button at an existing sound, or at FF (none).");
    }

    // The buttons of each page a user can come to: a neighbour of another
    // button, a default, a number key, or a SetButtonPage of the menu.
    void findButtonsWithoutWayIn() {
        std::map<std::size_t, std::set<std::uint16_t>> reached;
        for (std::size_t p = 0; p < menu_.ics.pages.size(); ++p) {
            const TPage& page = menu_.ics.pages[p];
            reached[p].insert(page.defaultSelectedButton);
            for (const TBOG& bog : page.bogs) {
                reached[p].insert(bog.defaultValidButton);
                for (const TIGbutton& button : bog.buttons) {
                    for (const std::uint16_t id :
                         {button.upper, button.lower, button.left, button.right}) {
                        if (id != button.id) reached[p].insert(id);
                    }
                    if (button.numericSelectValue != kIgNone) reached[p].insert(button.id);
                    addSetButtonPageTargets(p, button.commands, reached);
                }
            }
        }
        for (std::size_t p = 0; p < menu_.ics.pages.size(); ++p) {
            for (const TBOG& bog : menu_.ics.pages[p].bogs) {
                for (const TIGbutton& button : bog.buttons) {
                    if (reached[p].count(button.id) > 0) continue;
                    add("button-unreachable", FindingPlace::button(p, button.id),
                        pidText() + "button " + id4(button.id) +
                            " is no neighbour of another button, no default, has no number and "
                            "no SetButtonPage selects it.",
                        "Make it a neighbour of a button of the page, or remove it.");
                }
            }
        }
    }

    void addSetButtonPageTargets(std::size_t p, const TCommands& commands,
                                 std::map<std::size_t, std::set<std::uint16_t>>& reached) const {
        for (const TCommand& command : commands) {
            const std::uint32_t opcode = command.opcode;
            if (!isValidOpcode(opcode) || !isSetSystem(opcode, kSetButtonPageOption)) continue;
            if (!(command.destination & kOperandUsed) || !destinationImmediate(opcode)) continue;
            std::size_t target = p;
            if (command.source & kOperandUsed) {
                if (!sourceImmediate(opcode)) continue;
                const auto& pages = menu_.ics.pages;
                const auto it = std::find_if(
                    pages.begin(), pages.end(),
                    [&command](const TPage& page) { return page.id == (command.source & 0xFF); });
                if (it == pages.end()) continue;
                target = static_cast<std::size_t>(it - pages.begin());
            }
            reached[target].insert(static_cast<std::uint16_t>(command.destination & 0xFFFF));
        }
    }

    const StreamMenu& stream_;
    const TIGMenu& menu_;
    const DiscLookup& disc_;
    FindingList& out_;
    std::vector<std::uint32_t> filledBefore_;  // filled object slots below each id
};

}  // namespace

void checkMenuRules(const DiscLookup& disc, FindingList& out) {
    for (const StreamMenu& menu : disc.model().menus) {
        if (menu.usable()) MenuChecker(menu, disc, out).run();
    }
}

}  // namespace lumora::checks
