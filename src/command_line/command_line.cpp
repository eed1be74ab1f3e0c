#include "command_line/command_line.h"

#include <getopt.h>

#include <string>
#include <vector>

#include "console/locale_characters.h"

namespace lumivant {

namespace {

// getopt_long's own table: one `option` per rule, the rule's index as its code (past every
// character code, so that a short option's code is never mistaken for it).
constexpr int kFirstLongCode = 256;

struct GetoptTable {
  std::vector<std::string> names;  // NUL-terminated copies for `option::name`
  std::vector<option> long_options;
  std::string short_options = "+:";  // in order, no permuting; ':' for a missing value

  explicit GetoptTable(std::span<const OptionRule> rules) {
    names.reserve(rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
      names.emplace_back(rules[i].name);
      // An optional value is asked for as a required one: getopt_long takes an optional value
      // only after "=", where the next word is meant too; Take() gives a word back that is no
      // value.
      const int has_arg = rules[i].value == OptionValue::None ? no_argument : required_argument;
      long_options.push_back(
          {names.back().c_str(), has_arg, nullptr, kFirstLongCode + static_cast<int>(i)});
      if (rules[i].short_name != 0) {
        short_options += rules[i].short_name;
        if (rules[i].value != OptionValue::None) short_options += ':';
      }
    }
    long_options.push_back({nullptr, 0, nullptr, 0});
  }
};

bool IsNumberWord(std::string_view word) {
  return word.size() > 1 && word[0] == '-' &&
         (word[1] == '.' || (word[1] >= '0' && word[1] <= '9'));
}

// A word ParseWords reads as an option (or a run of short options).
bool IsOptionWord(std::string_view word) {
  return word.size() > 1 && word[0] == '-' && !IsNumberWord(word);
}

// One option word (and the word after it, which may be its value) through getopt_long, which
// starts afresh on each word: a word that getopt_long would misread (a negative number, "--")
// never reaches it.
class OptionWordReader {
 public:
  OptionWordReader(std::span<const OptionRule> rules, ParsedWords& parsed)
      : rules_(rules), table_(rules), parsed_(parsed) {}

  // Gives the number of words used: 1, or 2 where the next word was the option's value.
  std::size_t Read(const std::string& word, const std::string* next) {
    std::string program = "lumivant";
    std::string option_word = word;
    std::string next_word = next ? *next : "";
    char* argv[] = {program.data(), option_word.data(), next ? next_word.data() : nullptr, nullptr};
    next_ = next ? argv[2] : nullptr;
    optind = 0;  // no memory of the last word
    opterr = 0;  // the problems are worded here
    bool gave_back = false;
    do {  // a run of short options ("-hh") is read one letter at a time
      int index = -1;
      const int code = getopt_long(next ? 3 : 2, argv, table_.short_options.c_str(),
                                   table_.long_options.data(), &index);
      if (code == -1) break;
      gave_back = !Take(code, word) || gave_back;
    } while (optind == 1);
    return gave_back ? 1 : static_cast<std::size_t>(optind - 1);
  }

 private:
  // Records what getopt_long found; false where the next word it took is given back.
  bool Take(int code, const std::string& word) {
    const std::string name = word.substr(0, word.find('='));
    const int found = code == '?' || code == ':' ? optopt : code;  // 0: no such option
    // getopt_long also takes the start of a name ("--form" for "--format"); this program does
    // not, so that an option added later never changes what a command line meant.
    if (found == 0 || (found >= kFirstLongCode && name.substr(2) != RuleOf(found).name)) {
      Problem("unknown option " + Quoted(name));
      return true;
    }
    if (code == ':') return TakeMissingValue(RuleOf(found), word);
    if (code == '?') {
      Problem(found >= kFirstLongCode ? "option " + Quoted(name) + " takes no value"
                                      : "unknown option " + Quoted(std::string{'-', char(found)}));
      return true;
    }
    const OptionRule& rule = RuleOf(code);
    if (rule.value == OptionValue::None) {
      parsed_.options.push_back({rule.name, std::nullopt});
      return true;
    }
    if (optarg == next_ && IsOptionWord(optarg)) return TakeMissingValue(rule, word);
    parsed_.options.push_back({rule.name, std::string(optarg)});
    return true;
  }

  bool TakeMissingValue(const OptionRule& rule, const std::string& word) {
    if (rule.value == OptionValue::Optional) {
      parsed_.options.push_back({rule.name, std::nullopt});
    } else {
      Problem("option " + Quoted(word) + " needs a value");
    }
    return false;
  }

  const OptionRule& RuleOf(int code) const {
    if (code >= kFirstLongCode) return rules_[static_cast<std::size_t>(code - kFirstLongCode)];
    for (const OptionRule& rule : rules_) {
      if (rule.short_name == code) return rule;
    }
    return rules_.front();  // getopt_long gives only the short options it was handed
  }

  void Problem(std::string text) {
    if (parsed_.problem.empty()) parsed_.problem = std::move(text);
  }

  std::span<const OptionRule> rules_;
  GetoptTable table_;
  ParsedWords& parsed_;
  const char* next_ = nullptr;  // the next word as getopt_long holds it
};

}  // namespace

ParsedWords ParseWords(const std::vector<std::string>& words, std::span<const OptionRule> options) {
  ParsedWords parsed;
  OptionWordReader reader(options, parsed);
  for (std::size_t i = 0; i < words.size();) {
    if (words[i] == "--") {
      parsed.arguments.insert(parsed.arguments.end(), words.begin() + i + 1, words.end());
      break;
    }
    if (!IsOptionWord(words[i])) {
      parsed.arguments.push_back(words[i++]);
      continue;
    }
    i += reader.Read(words[i], i + 1 < words.size() ? &words[i + 1] : nullptr);
  }
  return parsed;
}

}  // namespace lumivant
