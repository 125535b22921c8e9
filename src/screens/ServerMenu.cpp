/*
 * Builds and runs the lobby's server list box: Load creates the heading, the hint, the scroll bar
 * and eight line buttons, and each frame Behavior rebuilds the parallel name, address, text and
 * full vectors from the networking update's server list. When the set of servers changes, Behavior
 * raises "Init", which refits the bar and refreshes the lines; otherwise it refreshes them
 * directly. Refresh maps line i to entry FirstShown + i and marks used lines through their `color`
 * field, which Logic turns back into a server index when a line is clicked. ServerFull and
 * ServerListLine read the player count and level from the server's MSG_ServerInfo, if it has one.
 */
#include "screens/ServerMenu.h"

#include "framework/Object.h"
#include "framework/Time.h"
#include "networking/NetEngine.h"
#include "networking/NetworkingUpdate.h"
#include "networking/ServerList.h"
#include "networking/messages/MSG_ServerInfo.h"
#include "widgets/ScrollBar.h"
#include "widgets/Text.h"
#include "widgets/TextButton.h"
#include "widgets/WidgetSupport.h"

namespace ObjectData::ServerMenu {

namespace {

// Offsets of the script variables bound in _Init; Find compares an entity's map against it to tell
// ServerMenu objects apart.
VariableOffsetTable table;

// The first line shown: the bar's value, whole.
int FirstShown(const Variables& v) { return Widgets::ScrollBar::FirstShown(v.stencilSlider); }

void Load(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    v.stencilSlider = Object::MakeCopy(self->_state, "VSlider", "");
    // The bar starts at value 0, so the first shown entry is entry 0.
    if (Widgets::ScrollBar::Variables* bar = Widgets::ScrollBar::Find(v.stencilSlider)) bar->value = 0.0f;

    v.stencilName = Object::MakeCopy(self->_state, "Text", "");
    if (Text::Variables* heading = Text::Find(v.stencilName)) {
        TextSettings& s = heading->settings;
        s.fixedWidth = false;
        s.multiLine = false;
        s.x = v.position.x;
        // Puts the heading above the box: the box's top edge plus 0.04, which is half the
        // heading's 0.08 height.
        s.y = v.position.y + v.size.y * 0.5f + 0.04f;
        s.width = v.size.x;
        s.height = 0.08f;
        s.primaryColor = 0xFFBBBBBBu;
        s.colorize = true;
        s.font = "ashleyscriptmtstd";
        s.hAlign = 0;
        s.vAlign = 1;
        s.charHeight = 0.08f;
        heading->text = "Available Games";
        Widgets::RaiseOwn(v.stencilName, "CalcText", self);
    }

    // The hint gets no text here; ShowHint sets it on the first Behavior.
    v.hint = Object::MakeCopy(self->_state, "Text", "");
    if (Text::Variables* hint = Text::Find(v.hint)) {
        TextSettings& s = hint->settings;
        s.fixedWidth = false;
        s.multiLine = true;
        s.x = v.position.x;
        s.y = v.position.y;
        // One unit in front of the box so the hint is not hidden behind its picture.
        s.z = v.position.z + 1.0f;
        s.width = v.size.x - 0.04f;
        s.height = v.size.y;
        s.font = "default";
        s.colorize = true;
        s.primaryColor = 0xFF444434u;
        s.hAlign = 1;
        s.vAlign = 1;
        s.charHeight = 0.04f;
    }
    // Starts the searching period at load, so an empty list shows kSearching for its first
    // kSearchingMs.
    v.emptySince = TimeGetTime();

    // Each line takes an eighth of the box's height: with the default height of 0.4, h is 0.05.
    const float h = v.size.y / static_cast<float>(kLines);
    for (int i = 0; i < kLines; ++i) {
        Object* line = Object::MakeCopy(self->_state, "ListButton", "");
        v.stencilList[i] = line;
        if (line == nullptr) continue;
        TextButton::Variables& b = VariablesOf<TextButton::Variables>(line);
        b.master = self;
        b.size = {v.size.x - 0.02f, h};
        b.position.x = v.position.x;
        b.position.y = v.position.y + v.size.y * 0.5f - (static_cast<float>(i) + 0.5f) * h;
        // The list alone decides when a line behaves: only lines that show a server do.
        line->RemoveFromEngine("Behavior");
        // Every line starts unused (`color` 0) and out of the focus order; Refresh adds a line
        // once it has an entry to show.
        Widgets::RaiseOwn(line, "RemoveTabbing", self);
        b.color = 0;
    }
}

// The lines show the entries from the bar's value on; a line in use carries
// its number plus one in `color` and takes part in the focus order.
void Refresh(Entity* self) {
    Variables& v = VariablesOf<Variables>(self);
    const int first = FirstShown(v);
    const int count = static_cast<int>(v.stencilNames.size());
    for (int i = 0; i < kLines; ++i) {
        Object* line = v.stencilList[i];
        if (line == nullptr) continue;
        TextButton::Variables& b = VariablesOf<TextButton::Variables>(line);
        Text::Variables* caption = Text::Find(b.textObj);
        const int index = first + i;
        const bool shown = index < count;
        // Focus order is only changed when a line switches between used and empty, so "AddTabbing"
        // and "RemoveTabbing" are each raised once per switch, not every frame.
        if (b.color != 0 && !shown) {
            b.color = 0;
            Widgets::RaiseOwn(line, "RemoveTabbing", self);
        } else if (b.color == 0 && shown) {
            b.color = static_cast<std::uint32_t>(i + 1);
            Widgets::RaiseOwn(line, "AddTabbing", self);
        }
        if (shown) {
            if (caption != nullptr) caption->text = v.stencilNames[static_cast<std::size_t>(index)];
            // The line's own Behavior engine was removed in Load, so the list raises it here, and
            // only for lines showing an entry.
            Widgets::RaiseOwn(line, "Behavior", self);
        } else if (caption != nullptr) {
            caption->text.clear();
        }
    }
}

// Lays the bar out against the list's right edge, sized to the entries, then
// refreshes the lines.
void Init(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    // The bar gets the entry count minus seven: 10 servers give 3, one for each extra scroll
    // position beyond the first full page.
    Widgets::ScrollBar::FitToList(v.stencilSlider, self, v.position, v.size,
                                  static_cast<int>(v.stencilNames.size()) - (kLines - 1));
    Refresh(self);
}

// The empty list is never a blank box: it says it searches, and after a
// few seconds with no game how to host one.
void ShowHint(Variables& v) {
    Text::Variables* hint = Text::Find(v.hint);
    if (hint == nullptr) return;
    const std::uint32_t now = TimeGetTime();
    // While any server is listed the clock keeps moving forward, so emptySince holds the last time
    // the list was seen with a game.
    if (!v.serverNames.empty()) v.emptySince = now;
    const char* text = "";
    // Unsigned subtraction gives the time since then: if the list emptied at 10000 ms, at 12500 it
    // still says kSearching, and from 13000 on kHowToHost. With servers listed the hint's text
    // becomes empty.
    if (v.serverNames.empty()) text = now - v.emptySince < kSearchingMs ? kSearching : kHowToHost;
    // Layout is only redone when the text changes, not on every frame.
    if (hint->text == text) return;
    hint->text = text;
    Widgets::RaiseOwn(v.hint, "CalcText", v.hint);
}

void Behavior(Entity* self, Entity*) {
    Variables& v = VariablesOf<Variables>(self);
    // Copies taken before the vectors are cleared, so the new list can be compared against the old
    // one.
    const std::vector<std::string> before = v.serverNames, beforeAt = v.serverAddresses;
    v.stencilNames.clear();
    v.serverNames.clear();
    v.serverAddresses.clear();
    v.serverFull.clear();
    for (const Networking::ServerInfo& server : EngineData::NetworkingUpdate::Target().GetServerList()) {
        v.stencilNames.push_back(ServerListLine(server));
        v.serverNames.push_back(server.name);
        v.serverAddresses.push_back(server.address.GetIP());
        v.serverFull.push_back(ServerFull(server));
    }
    // A server that appeared or vanished moves the lines under the
    // selection (even when another took its place in the same frame): the
    // selection is cleared. A changed player count keeps it.
    if (v.serverNames != before || v.serverAddresses != beforeAt) {
        // Init refits the bar and calls Refresh, so the else branch covers the unchanged case
        // alone.
        v.selectedStencil = -1;
        Widgets::RaiseOwn(self, "Init", self);
    } else {
        Refresh(self);
    }
    ShowHint(v);
    const int first = FirstShown(v);
    for (int i = 0; i < kLines; ++i) {
        TextButton::Variables* b =
            v.stencilList[i] != nullptr ? &VariablesOf<TextButton::Variables>(v.stencilList[i]) : nullptr;
        if (Text::Variables* caption = b != nullptr ? Text::Find(b->textObj) : nullptr)
            caption->settings.colorize = first + i == v.selectedStencil;
    }
}

// A line was clicked (other: its button): the server it shows is selected.
void Logic(Entity* self, Entity* other) {
    Variables& v = VariablesOf<Variables>(self);
    // `color` holds the line's number plus one (0 when empty), set by Refresh; other is expected
    // to be one of the list's line buttons.
    const std::uint32_t number = other != nullptr ? VariablesOf<TextButton::Variables>(other).color : 0u;
    if (number == 0) return;  // an empty line selects nothing
    v.selectedStencil = FirstShown(v) + static_cast<int>(number) - 1;
}

void GraphicsDraw(Entity* self, Entity*) {
    const Variables& v = VariablesOf<Variables>(self);
    Widgets::DrawPicture(v.position.x, v.position.y, v.position.z, v.size.x, v.size.y, "white", 0xFFC4BDADu);
}

}  // namespace

namespace {
// The most players a game has: its host and fifteen clients.
constexpr unsigned int kMostPlayers = 16;

unsigned int Players(const Networking::ServerInfo& server) {
    // A server whose info is null or of another message type counts as having 0 players.
    const auto* info = dynamic_cast<const Networking::NetMessage::MSG_ServerInfo*>(server.info.get());
    return info != nullptr ? info->playerCount.value : 0u;
}
}  // namespace

// With 16 or more players announced the server counts as full.
bool ServerFull(const Networking::ServerInfo& server) { return Players(server) >= kMostPlayers; }

std::string ServerListLine(const Networking::ServerInfo& server) {
    const auto* info = dynamic_cast<const Networking::NetMessage::MSG_ServerInfo*>(server.info.get());
    const std::string level = info != nullptr ? info->levelName.value : std::string();
    return "Server: " + server.name + "  Level: " + level + "  Players: " + std::to_string(Players(server)) +
           (ServerFull(server) ? " (full)" : "");
}

Variables* Find(Entity* entity) {
    // Only entities built from this template share `table` as their map.
    return entity != nullptr && entity->_map == table ? &VariablesOf<Variables>(entity) : nullptr;
}

void _Init(Object*& slot) {
    _DATA* prototype = ObjectTemplate::Begin<Variables>(slot, "ServerMenu", table);
    prototype->_TempAddEngine("GraphicsDraw", &GraphicsDraw);
    prototype->_TempAddEngine("Behavior", &Behavior);
    prototype->_AddEvent("Load", &Load);
    prototype->_AddEvent("Logic", &Logic);
    prototype->_AddEvent("Init", &Init);
    // "Unload" is registered with an empty event.
    prototype->_AddEvent("Unload", Event());
    ObjectTemplate::StartVariables(prototype, table);
    Variables& v = prototype->vars;
    BindVariable(table, *prototype, enum_position, v.position);
    BindVariable(table, *prototype, enum_size, v.size);
    BindVariable(table, *prototype, enum_texture, v.texture);
    BindVariable(table, *prototype, enum_name, v.name);
    BindVariable(table, *prototype, enum_stencilName, v.stencilName);
    BindVariable(table, *prototype, enum_stencilList, v.stencilList);
    BindVariable(table, *prototype, enum_selectedStencil, v.selectedStencil);
    BindVariable(table, *prototype, enum_stencilSlider, v.stencilSlider);
    BindVariable(table, *prototype, enum_serverNames, v.serverNames);
    BindVariable(table, *prototype, enum_stencilNames, v.stencilNames);
}

}  // namespace ObjectData::ServerMenu
