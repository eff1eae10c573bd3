// `help`: the command table as usage lines.
#include <algorithm>

#include "runtime/core/console.h"
#include "runtime/core/console/groups.h"

namespace sw::rt {

void addHelpCommand() {
  // The table is read when `help` runs, not when it is registered, so commands added later are
  // listed too.
  Console::addCommand({"help", "", "list the commands", [](Console&, const std::vector<std::string>&) {
                         std::size_t width = 0;
                         auto rows = Console::commands();
                         auto form = [](const ConsoleCommand* r) { return r->name + (r->args.empty() ? "" : " " + r->args); };
                         for (const auto* r : rows) width = std::max(width, form(r).size());
                         std::string out;
                         for (const auto* r : rows) {
                           std::string f = form(r);
                           // Pads each form to the widest one plus two blanks: with a width of 10,
                           // a form of 4 characters gets 8. The subtraction cannot wrap, since no
                           // form is longer than `width`.
                           out += (out.empty() ? "" : "\n") + f + std::string(width + 2 - f.size(), ' ') + r->help;
                         }
                         return CommandResult::ok(out);
                       }});
}

}  // namespace sw::rt
