// stuntway help [COMMAND...]: the help of the program or of one command, the same text as
// `--help` gives; with --bash-completion or --man, the completion script or the manual page.
#include <iostream>

#include "command_docs.h"
#include "command_words.h"
#include "commands.h"
#include "gl_launch.h"

namespace {

class HelpCommand : public Command {
 public:
  explicit HelpCommand(const CLI::App& program) : program_(program) {}
  void define(CLI::App& sub) override {
    sub.add_option("COMMAND", words_, "The command, e.g. prefs set");
    sub.add_flag("--bash-completion", bash_, "Print the bash completion script")->group("");
    sub.add_flag("--man", man_, "Print the manual page (roff)")->group("");
  }
  std::string validate() override {
    target_ = &program_;
    for (const std::string& w : words_) {
      const CLI::App* next = nullptr;
      for (const CLI::App* sub : commandsOf(*target_))
        if (sub->get_name() == w) next = sub;
      if (!next) return wordsProblem(*target_, {w}).substr(commandPath(*target_).size() + 2);
      target_ = next;
    }
    return "";
  }
  int run() override {
#ifndef STUNTWAY_GL_HOST
    // The 3D commands' options are known to the program that runs them.
    if (bash_ || man_ || (target_ != &program_ && target_->get_allow_extras())) return askGlHost();
#endif
    if (bash_) std::cout << bashCompletion(program_);
    else if (man_) std::cout << manPage(program_, STUNTWAY_VERSION);
    else std::cout << target_->get_formatter()->make_help(target_, commandPath(*target_), CLI::AppFormatMode::Normal);
    return 0;
  }

 private:
#ifndef STUNTWAY_GL_HOST
  int askGlHost() const {
    std::vector<std::string> args{"stuntway", "help"};
    args.insert(args.end(), words_.begin(), words_.end());
    if (bash_) args.push_back("--bash-completion");
    if (man_) args.push_back("--man");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return runGlHost(static_cast<int>(argv.size()), argv.data());
  }
#endif

  const CLI::App& program_;
  std::vector<std::string> words_;
  bool bash_ = false, man_ = false;
  const CLI::App* target_ = nullptr;
};

}  // namespace

void addHelpCommand(CLI::App& app, CommandSet& set) {
  set.add<HelpCommand>(app, "help", "Show the help of the program or of a command (stuntway help prefs set)", app);
}
