#include "command_words.h"

#include <algorithm>

#include "command.h"

namespace {

// Edits (insert, delete, replace, swap two neighbours) that turn `a` into `b`.
std::size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

std::vector<std::string> commandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* sub : commandsOf(app)) names.push_back(sub->get_name());
  return names;
}

const CLI::App* commandNamed(const CLI::App& app, const std::string& word) {
  for (const CLI::App* sub : commandsOf(app))
    if (sub->get_name() == word) return sub;
  return nullptr;
}

// "prefs set" for the parser of `prefs set`; "" for the program itself.
std::string commandWords(const CLI::App& app) {
  const std::string path = commandPath(app);
  const std::size_t space = path.find(' ');
  return space == std::string::npos ? "" : path.substr(space + 1);
}

std::string didYouMean(const std::string& typed, const std::vector<std::string>& names) {
  const std::string near = nearestName(typed, names);
  return near.empty() ? "" : " (did you mean '" + near + "'?)";
}

// "'lst' is not a prefs command (did you mean 'list'?); the prefs commands are list, get ..."
std::string notACommand(const CLI::App& at, const std::string& word) {
  const std::vector<std::string> names = commandNames(at);
  const bool top = at.get_parent() == nullptr;
  const std::string kind = top ? "a command" : "a " + at.get_name() + " command";
  return commandPath(at) + ": '" + word + "' is not " + kind + didYouMean(word, names) + "; the " +
         (top ? std::string("commands") : at.get_name() + " commands") + " are " + joined(names);
}

}  // namespace

std::string nearestName(const std::string& typed, const std::vector<std::string>& names) {
  std::string best;
  std::size_t bestDistance = std::string::npos;
  for (const std::string& name : names) {
    const std::size_t d = editDistance(typed, name);
    if (d < bestDistance) best = name, bestDistance = d;
  }
  // Near enough to be a slip of the fingers: one edit in a short word, two in a longer one.
  const std::size_t allowed = typed.size() <= 4 ? 1 : 2;
  return bestDistance <= allowed ? best : "";
}

std::vector<const CLI::App*> commandsOf(const CLI::App& app) {
  return app.get_subcommands([](const CLI::App*) { return true; });
}

std::vector<std::string> optionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* o : app.get_options()) {
    for (const auto& n : o->get_lnames()) names.push_back("--" + n);
    for (const auto& n : o->get_snames()) names.push_back("-" + n);
  }
  return names;
}

std::string wordsProblem(const CLI::App& app, const std::vector<std::string>& words) {
  const CLI::App* at = &app;
  bool help = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "--") break;
    help = help || w == "--help" || w == "-h";
    if (at->get_allow_extras()) break;  // a command whose options another program reads
    if (w.size() > 2 && w.rfind("--", 0) == 0) {
      const std::string name = w.substr(0, w.find('='));
      const CLI::Option* o = at->get_option_no_throw(name);
      if (!o)
        return commandPath(*at) + ": " + name + " is not an option" +
               (at->get_parent() ? " of " + commandWords(*at) : std::string()) + didYouMean(name, optionNames(*at)) +
               "; see " + (at->get_parent() ? "stuntway help " + commandWords(*at) : std::string("stuntway help"));
      if (o->get_type_size_max() > 0 && name.size() == w.size()) ++i;  // its value
      continue;
    }
    if (w.size() > 1 && w[0] == '-') {
      // A short option's value is skipped; anything else (a negative number) is the parser's.
      if (const CLI::Option* o = at->get_option_no_throw(w.substr(0, 2)); o && o->get_type_size_max() > 0 && w.size() == 2) ++i;
      continue;
    }
    if (commandsOf(*at).empty()) continue;  // an argument of the command
    const CLI::App* sub = commandNamed(*at, w);
    if (!sub) return notACommand(*at, w);
    at = sub;
  }
  // A group of commands given none ("stuntway prefs", "stuntway"): which there are.
  const bool version = std::find(words.begin(), words.end(), "--version") != words.end();
  if (!help && !version && at->get_require_subcommand_min() > 0)
    return at->get_parent() ? commandPath(*at) + ": a " + at->get_name() + " command is required: " +
                                  joined(commandNames(*at)) + "; see stuntway help " + commandWords(*at)
                            : "stuntway: a command is required: " + joined(commandNames(*at)) + "; see stuntway help";
  return "";
}
