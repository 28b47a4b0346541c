// Navigation commands, wherever they lie: movie objects and menu buttons.
// Only immediate operands are followed; a number taken from a register is
// known only when the program runs.
#include <algorithm>

#include "check/rule_support.h"
#include "core/text.h"
#include "menu/menu_model.h"

namespace lumora::checks {
namespace {

// Branch options of the Jump and Play sub-groups.
constexpr std::uint32_t kJumpObject = 0;
constexpr std::uint32_t kJumpTitle = 1;
constexpr std::uint32_t kCallObject = 2;
constexpr std::uint32_t kCallTitle = 3;
constexpr std::uint32_t kPlayPlaylist = 0;
constexpr std::uint32_t kPlayPlayItem = 1;
constexpr std::uint32_t kPlayMark = 2;
constexpr std::uint32_t kGoToOption = 1;
constexpr std::uint32_t kEnableButtonOption = 4;
constexpr std::uint32_t kDisableButtonOption = 5;
// The flag bit of SetButtonPage's packed operands: the operand is used.
constexpr std::uint32_t kOperandUsed = 0x80000000u;
// Jump Title 0 and 65535: the Top Menu and First Playback.
constexpr std::uint32_t kTopMenuTitle = 0;
constexpr std::uint32_t kFirstPlaybackTitle = 65535;

bool isBranch(std::uint32_t opcode, std::uint32_t subGroup) {
    return commandGroup(opcode) == CommandGroup::Branch && commandSubGroup(opcode) == subGroup;
}

bool isObjectJump(std::uint32_t opcode) {
    const std::uint32_t option = branchOption(opcode);
    return isBranch(opcode, kSubGroupJump) && (option == kJumpObject || option == kCallObject);
}

bool isTitleJump(std::uint32_t opcode) {
    const std::uint32_t option = branchOption(opcode);
    return isBranch(opcode, kSubGroupJump) && (option == kJumpTitle || option == kCallTitle);
}

bool isPlaylistPlay(std::uint32_t opcode) {
    return isBranch(opcode, kSubGroupPlay) && branchOption(opcode) <= kPlayMark;
}

// The command as its command line shows it, without comments: "Play PL 9".
std::string shown(const TCommand& command) {
    return "\"" + std::string(commandName(command.opcode)) + destinationText(command) +
           sourceText(command) + "\"";
}

std::string contextText(CommandContext context) {
    return context == CommandContext::MovieObject ? "a movie object" : "a button";
}

std::string forbiddenFix(CommandContext context) {
    if (context == CommandContext::MovieObject) {
        return "Terminate PL, Link PI/MK, button and still commands belong to button commands: "
               "remove it or move it to a button.";
    }
    return "A button cannot change the playlist: let it jump to or call a movie object that "
           "plays the playlist.";
}

// "no titles", "1 title (1)", "4 titles (1-4)": titles count from 1.
std::string titleRange(std::size_t count) {
    if (count == 0) return "no titles";
    if (count == 1) return "1 title (1)";
    return std::to_string(count) + " titles (1-" + std::to_string(count) + ")";
}

const TPage* pageWithId(const TIGMenu& menu, std::uint32_t id, std::size_t* index) {
    for (std::size_t p = 0; p < menu.ics.pages.size(); ++p) {
        if (menu.ics.pages[p].id == id) {
            *index = p;
            return &menu.ics.pages[p];
        }
    }
    return nullptr;
}

bool pageHasButton(const TPage& page, std::uint32_t id) {
    for (const TBOG& bog : page.bogs) {
        for (const TIGbutton& button : bog.buttons) {
            if (button.id == id) return true;
        }
    }
    return false;
}

class CommandChecker {
public:
    CommandChecker(const CommandList& list, const DiscLookup& disc, FindingList& out)
        : list_(list), disc_(disc), out_(out) {}

    void run() {
        const TCommands& commands = *list_.commands;
        for (std::size_t line = 0; line < commands.size(); ++line) {
            line_ = line;
            check(commands[line]);
        }
    }

private:
    void add(std::string_view rule, std::string message, std::string fix) {
        out_.add(rule, list_.file, list_.place(line_), std::move(message), std::move(fix));
    }

    void check(const TCommand& command) {
        const std::uint32_t opcode = command.opcode;
        if (!isValidOpcode(opcode)) {
            add("command-invalid",
                "Opcode word " + hexText(opcode, 8) + " is not one a player accepts.",
                "Replace the command with a valid one (NOP is 00000000).");
            return;
        }
        if (isForbiddenOpcode(opcode, list_.context)) {
            add("command-forbidden",
                shown(command) + " (opcode " + hexText(opcode, 8) + ") is not allowed in " +
                    contextText(list_.context) + ".",
                forbiddenFix(list_.context));
        }
        checkGoTo(command);
        if (isObjectJump(opcode)) checkObject(command);
        if (isTitleJump(opcode)) checkTitle(command);
        if (isPlaylistPlay(opcode)) checkPlaylist(command);
        if (list_.menu != nullptr) checkButtonTargets(command);
    }

    void checkGoTo(const TCommand& command) {
        if (!isBranch(command.opcode, kSubGroupGoTo) ||
            branchOption(command.opcode) != kGoToOption || !destinationImmediate(command.opcode)) {
            return;
        }
        const std::size_t count = list_.commands->size();
        if (command.destination < count) return;
        add("command-goto-beyond",
            shown(command) + " leads to command line " + std::to_string(command.destination) +
                ", but the list has " + countedRange(count, "command line", "command lines") + ".",
            "Point the GoTo at a line of the list.");
    }

    void checkObject(const TCommand& command) {
        const TMOBJ* objects = disc_.movieObjects();
        if (objects == nullptr || !destinationImmediate(command.opcode)) return;
        const std::size_t count = objects->objects.size();
        if (command.destination < count) return;
        add("command-object-missing",
            shown(command) + " names movie object " + std::to_string(command.destination) +
                ", but " + disc_.movieObjectFile() + " holds " +
                countedRange(count, "movie object", "movie objects") + ".",
            "Point it at an existing movie object, or add the object.");
    }

    void checkTitle(const TCommand& command) {
        const TINDX* index = disc_.index();
        if (index == nullptr || !destinationImmediate(command.opcode)) return;
        const std::uint32_t title = command.destination;
        const std::size_t count = index->indexes.titles.size();
        if (title >= 1 && title <= count) return;
        if (title == kTopMenuTitle && entryOn(index->indexes.topMenu)) return;
        if (title == kFirstPlaybackTitle && entryOn(index->indexes.firstPlayback)) return;
        std::string named = "title " + std::to_string(title);
        if (title == kTopMenuTitle) named = "title 0 (the Top Menu, which is off)";
        if (title == kFirstPlaybackTitle) named = "title 65535 (First Playback, which is off)";
        add("command-title-missing",
            shown(command) + " names " + named + ", but " + disc_.indexFile() + " holds " +
                titleRange(count) + ".",
            "Point it at an existing title, or add the title.");
    }

    static bool entryOn(const TTitleEntry& entry) {
        return !entry.isHdmv() || entry.objectId != kNoObject;
    }

    void checkPlaylist(const TCommand& command) {
        if (!destinationImmediate(command.opcode)) return;
        const std::uint32_t number = command.destination;
        const auto index = disc_.playlistIndex(number);
        if (!index) {
            add("command-playlist-missing",
                shown(command) + " plays playlist " + playlistName(number) +
                    ", which the PLAYLIST folder does not hold.",
                "Point it at an existing playlist, or add PLAYLIST/" + playlistName(number) +
                    std::string(disc_.model().disc.names().playlistExt) + ".");
            return;
        }
        const TMPLS* playlist = disc_.playlist(*index);
        const std::uint32_t option = branchOption(command.opcode);
        if (playlist == nullptr || !sourceImmediate(command.opcode) || option == kPlayPlaylist) {
            return;
        }
        const std::string& file = disc_.model().playlists[*index].file;
        if (option == kPlayPlayItem) {
            const std::size_t count = playlist->playList.playItems.size();
            if (command.source >= count) {
                add("command-playitem-missing",
                    shown(command) + " starts at PlayItem " + std::to_string(command.source) +
                        ", but " + file + " has " + countedRange(count, "PlayItem", "PlayItems") +
                        ".",
                    "Point it at an existing PlayItem.");
            }
        } else if (option == kPlayMark) {
            const std::size_t count = playlist->marks.marks.size();
            if (command.source >= count) {
                add("command-mark-missing",
                    shown(command) + " starts at mark " + std::to_string(command.source) +
                        ", but " + file + " has " + countedRange(count, "mark", "marks") + ".",
                    "Point it at an existing mark, or add the mark.");
            }
        }
    }

    // SetButtonPage, EnableButton and DisableButton with immediate operands
    // name pages and buttons of the menu the button belongs to.
    void checkButtonTargets(const TCommand& command) {
        const std::uint32_t opcode = command.opcode;
        const TIGMenu& menu = *list_.menu;
        if (isSetSystem(opcode, kSetButtonPageOption)) {
            std::size_t target = list_.page;
            bool pageKnown = true;
            if (command.source & kOperandUsed) {
                pageKnown = sourceImmediate(opcode);
                if (pageKnown && pageWithId(menu, command.source & 0xFF, &target) == nullptr) {
                    add("button-command-target-missing",
                        shown(command) + " shows page " + std::to_string(command.source & 0xFF) +
                            ", which the menu does not hold.",
                        "Point it at one of the menu's pages.");
                    return;
                }
            }
            if (pageKnown && (command.destination & kOperandUsed) && destinationImmediate(opcode)) {
                checkButtonOn(command, target, command.destination & 0xFFFF);
            }
            return;
        }
        const bool buttonCommand =
            isSetSystem(opcode, kEnableButtonOption) || isSetSystem(opcode, kDisableButtonOption);
        if (buttonCommand && destinationImmediate(opcode)) {
            checkButtonOn(command, list_.page, command.destination & 0xFFFF);
        }
    }

    void checkButtonOn(const TCommand& command, std::size_t page, std::uint32_t button) {
        if (pageHasButton(list_.menu->ics.pages[page], button)) return;
        add("button-command-target-missing",
            shown(command) + " names button " + hexText(button, 4) + ", which page " +
                std::to_string(page) + " does not hold.",
            "Point it at a button of that page.");
    }

    const CommandList& list_;
    const DiscLookup& disc_;
    FindingList& out_;
    std::size_t line_ = 0;
};

}  // namespace

void checkCommands(const CommandList& list, const DiscLookup& disc, FindingList& out) {
    CommandChecker(list, disc, out).run();
}

void collectTargets(const TCommands& commands, std::optional<std::size_t> self,
                    CommandTargets& targets) {
    for (const TCommand& command : commands) {
        const std::uint32_t opcode = command.opcode;
        if (!isValidOpcode(opcode)) continue;
        if (isObjectJump(opcode)) {
            if (!destinationImmediate(opcode)) {
                targets.objectByRegister = true;
            } else if (!self || command.destination != *self) {
                targets.objects.insert(command.destination);
            }
        } else if (isPlaylistPlay(opcode)) {
            if (destinationImmediate(opcode)) {
                targets.playlists.insert(command.destination);
            } else {
                targets.playlistByRegister = true;
            }
        }
    }
}

}  // namespace lumora::checks
