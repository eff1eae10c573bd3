/*
 * Walks the parser's tree of commands to write two texts: a bash script that offers the words
 * possible at the cursor, and a roff manual page. Both use eachCommand, so a group comes before
 * its own commands in each. In the script, the pattern that recognises a path and the labels that
 * look up its words both come from slashPath and have to agree. Each text is built afresh from the
 * tree passed in.
 */
#include "command_docs.h"

#include <functional>

#include <fmt/format.h>

#include "command.h"
#include "command_words.h"

namespace {

// Every command under `app`, parents before their children.
void eachCommand(const CLI::App& app, const std::function<void(const CLI::App&)>& f) {
  for (const CLI::App* sub : commandsOf(app)) {
    f(*sub);
    eachCommand(*sub, f);
  }
}

// "/prefs/set" for `prefs set`: the key the completion script walks by.
std::string slashPath(const CLI::App& app) {
  // The climb stops at the root, whose name is left out. The root itself therefore gives "", the
  // label that bashCompletion writes for it separately.
  std::string path;
  for (const CLI::App* a = &app; a->get_parent(); a = a->get_parent()) path = "/" + a->get_name() + path;
  return path;
}

std::string wordsOf(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// What the completion offers at `app`: its commands, else its options.
std::string completionWords(const CLI::App& app) {
  std::vector<std::string> words;
  for (const CLI::App* sub : commandsOf(app)) words.push_back(sub->get_name());
  // Short options are dropped, and the long ones come after the commands. The script relies on
  // this order: a word list that begins with "--" means there is no command to offer, so it
  // completes file names.
  for (const std::string& o : optionNames(app))
    if (o.rfind("--", 0) == 0) words.push_back(o);
  return wordsOf(words);
}

// Roff text: a leading dot or quote would be read as a request, a backslash as an escape.
std::string roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    // A plain hyphen may be typeset as a typographic one; the escaped form stays the character a
    // user types in an option.
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  // \& prints nothing but keeps the dot or quote from standing first on the line. It is added
  // after the loop, which would otherwise escape its backslash too.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// A positional gives its bare name. Other options give their short names, then the long ones, then
// a value word if they take one: -n and --name of type TEXT become "-n, --name TEXT", while a flag
// has no value word.
std::string optionUsage(const CLI::Option& o) {
  std::string names;
  for (const auto& n : o.get_snames()) names += (names.empty() ? "-" : ", -") + n;
  for (const auto& n : o.get_lnames()) names += (names.empty() ? "--" : ", --") + n;
  if (o.get_positional()) return o.get_name();
  return o.get_type_size_max() > 0 ? names + " " + (o.get_type_name().empty() ? "VALUE" : o.get_type_name()) : names;
}

void manCommand(const CLI::App& sub, std::string& out) {
  const std::string path = commandPath(sub);
  std::string usage;
  for (const CLI::Option* o : sub.get_options())
    if (o->get_positional()) usage += " " + o->get_name();
  if (!commandsOf(sub).empty()) usage += " COMMAND";
  // For `ghosts forget` the heading reads "stuntway ghosts forget LEVEL"; for the group `ghosts`
  // it ends in COMMAND.
  out += ".SS \"" + roff(path) + roff(usage) + "\"\n" + roff(sub.get_description()) + "\n";
  for (const CLI::Option* o : sub.get_options()) {
    // An empty group is how an option is hidden from the help, so it is hidden here too. The help
    // flag would only repeat under one command after another.
    if (o->get_group().empty() || o == sub.get_help_ptr()) continue;
    out += ".TP\n.B " + roff(optionUsage(*o)) + "\n" + roff(o->get_description()) + "\n";
  }
}

}  // namespace

std::string bashCompletion(const CLI::App& app) {
  std::string known, table;
  // Joins the paths into one case pattern, such as /ghosts|/ghosts/list|/ghosts/race. The script
  // lengthens its path only by a word that leads to a known command, so options and their values
  // are passed over.
  eachCommand(app, [&](const CLI::App& sub) { known += (known.empty() ? "" : "|") + slashPath(sub); });
  table += fmt::format("    \"\") words=\"{}\" ;;\n", completionWords(app));
  eachCommand(app, [&](const CLI::App& sub) {
    table += fmt::format("    {}) words=\"{}\" ;;\n", slashPath(sub), completionWords(sub));
  });
  // This text is a format string: the script's own braces are doubled, and the two single pairs
  // take known and table. Each table row ends its own line, which is why esac follows the second
  // pair directly.
  return fmt::format(R"(# bash completion for stuntway, written by `stuntway help --bash-completion`.
_stuntway() {{
  local cur="${{COMP_WORDS[COMP_CWORD]}}" prev="${{COMP_WORDS[COMP_CWORD-1]}}" path="" i words=""
  for ((i = 1; i < COMP_CWORD; i++)); do
    case "$path/${{COMP_WORDS[i]}}" in
      {}) path="$path/${{COMP_WORDS[i]}}" ;;
    esac
  done
  case "$path" in
{}  esac
  # An option's value, or an argument of a command without commands of its own: a file name.
  if [[ "$cur" != -* && ( "$prev" == --* || "$words" == --* || -z "$words" ) ]]; then
    COMPREPLY=($(compgen -f -- "$cur"))
    return
  fi
  COMPREPLY=($(compgen -W "$words" -- "$cur"))
}}
complete -o filenames -F _stuntway stuntway
)",
                     known, table);
}

std::string manPage(const CLI::App& app, const std::string& version) {
  std::string out = ".TH STUNTWAY 1 \"\" \"stuntway " + roff(version) + "\" \"User Commands\"\n";
  // The program's description has to read "name: what it does", since the NAME line takes what
  // follows the first colon and one space.
  out += ".SH NAME\nstuntway \\- " + roff(app.get_description().substr(app.get_description().find(':') + 2)) + "\n";
  out += ".SH SYNOPSIS\n.B stuntway\nCOMMAND [OPTIONS] [ARGUMENTS]\n.br\n.B stuntway help\n[COMMAND]\n";
  out += ".SH DESCRIPTION\n" + roff(app.get_description()) +
         ". Each command below lists its arguments and options; \\fBstuntway help COMMAND\\fR prints the same.\n";
  out += ".SH COMMANDS\n";
  eachCommand(app, [&](const CLI::App& sub) { manCommand(sub, out); });
  out += ".SH EXIT STATUS\n0 done; 1 a result that is not what was asked (a level not completed, a key not stored); "
         "2 a command that could not run as given; 3 progress that could not be saved; 70 a fault of the program.\n";
  out += ".SH ENVIRONMENT\n.TP\n.B XDG_DATA_HOME\nThe default profile is $XDG_DATA_HOME/stuntway/default, else "
         "~/.local/share/stuntway/default.\n.TP\n.B STUNTWAY_CONTENT\nThe content folder when \\-\\-content is not given.\n";
  return out;
}
