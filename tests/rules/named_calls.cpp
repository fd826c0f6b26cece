/*
 * Finds the places in C++ source where a method is called by a string name, and works out the name
 * and, where it can, the component class that has to answer to it. It works on plain text with
 * regular expressions and bracket matching, so it depends on the code's layout. namedCallsOf first
 * collects the registered method tables, because targets are checked against them, and then runs a
 * Scanner over the game files. A call whose name is a parameter of the function around it is
 * queued and followed to that function's callers. A name that cannot be worked out is still
 * returned, with the reason.
 */
#include "named_calls.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <regex>
#include <utility>

namespace bloc::rules {
namespace {

// isalnum is undefined for negative char values, hence the cast.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Skips the string or character literal that starts at `i`; returns the offset after it.
std::size_t afterLiteral(const std::string& text, std::size_t i) {
  // A backslash steps over two characters, so the inner quote of "a\"b" does not end the literal.
  // A line break does end it. The result can lie beyond the end of the text, which the loop in
  // argumentsAt allows for.
  const char quote = text[i];
  ++i;
  while (i < text.size() && text[i] != quote && text[i] != '\n') i += text[i] == '\\' ? 2 : 1;
  return i + 1;
}

struct Arguments {
  std::vector<std::string> list;
  // argumentsAt leaves this at 0; scanTweens sets it to where the tween call's name starts.
  std::size_t open = 0;                   // offset of the call
  // Still npos when the text ends before the parenthesis is closed; callers test for that before
  // using the offset.
  std::size_t close = std::string::npos;  // offset of the closing parenthesis
};

// The top-level arguments of the call whose opening parenthesis is at `open`.
Arguments argumentsAt(const std::string& text, std::size_t open) {
  Arguments args;
  // All three bracket kinds share one depth, and a comma splits only at depth 1: `f(a, g(b, c),
  // {d, e})` gives "a", "g(b, c)" and "{d, e}". Literals are skipped whole, so brackets and commas
  // inside them do not count.
  int depth = 0;
  std::size_t start = open + 1;
  for (std::size_t i = open; i < text.size();) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = afterLiteral(text, i);
      continue;
    }
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') {
      if (--depth == 0) {
        const std::string last = trim(std::string_view(text).substr(start, i - start));
        // `f()` gives no arguments at all, while an empty piece after a comma is kept so that the
        // count still matches the commas.
        if (!last.empty() || !args.list.empty()) args.list.push_back(last);
        args.close = i;
        return args;
      }
    }
    if (c == ',' && depth == 1) {
      args.list.push_back(trim(std::string_view(text).substr(start, i - start)));
      start = i + 1;
    }
    ++i;
  }
  return args;
}

// The first parenthesis of a line outside template brackets: `std::function<void()> f(` opens
// its parameters at the second.
std::size_t firstCallParen(std::string_view line) {
  int angle = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '<') ++angle;
    // The > of an arrow closes no template bracket. A lone > can take the count below zero, which
    // is why the test for the parenthesis is `<= 0`.
    if (line[i] == '>' && (i == 0 || line[i - 1] != '-')) --angle;
    if (line[i] == '(' && angle <= 0) return i;
  }
  return std::string_view::npos;
}

// A function defined at the file's top level (Google style puts those, members defined out of
// line included, at the start of a line and their closing brace alone at the start of one).
struct Function {
  // Offsets into the file's text: begin is the start of the first line, and end is one past the
  // closing brace.
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string cls;  // empty for a free function
  std::string name;
  std::vector<std::string> params;  // each as declared: "const char* yesMethod"
};

std::vector<Function> functionsOf(const std::string& text) {
  // Takes the word before the parenthesis and the qualifier next to it: `void Game::start` gives
  // "Game" and "start". Without a qualifier the class group is unmatched and reads as empty.
  static const std::regex kName(R"(((\w+)::)?(~?\w+)\s*$)");
  static const std::vector<std::string> kNotFunctions = {
      "namespace",     "class",  "struct", "enum",   "using", "template", "typedef",
      "static_assert", "extern", "union",  "return", "if",    "for",      "while"};
  std::vector<Function> functions;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t eol = std::min(text.find('\n', pos), text.size());
    const std::string_view line = std::string_view(text).substr(pos, eol - pos);
    const std::size_t paren = firstCallParen(line);
    // Indented code, preprocessor lines and closing braces fail on their first character. An = or
    // ; before the parenthesis rules out a variable's definition.
    const bool candidate = !line.empty() && isWordChar(line[0]) && paren != std::string_view::npos &&
                           line.substr(0, paren).find_first_of("=;") == std::string_view::npos;
    bool keyword = false;
    // The added space keeps a name that merely begins like a keyword: `format(` is not taken for
    // `for `.
    for (const auto& word : kNotFunctions) keyword = keyword || startsWith(line, word + " ");
    if (candidate && !keyword) {
      const Arguments params = argumentsAt(text, pos + paren);
      // The first of these characters after the parameters tells a definition from a declaration:
      // { opens a body, : an initialiser list, and ; means there is no body.
      const std::size_t after =
          params.close == std::string::npos ? std::string::npos : text.find_first_of(";{:", params.close + 1);
      std::smatch name;
      const std::string head(line.substr(0, paren));
      if (after != std::string::npos && text[after] != ';' && std::regex_search(head, name, kName)) {
        // Relies on the layout described at Function: the first brace at the start of a line
        // closes the body. The scan resumes after it, so the body's own lines are not tried as
        // functions.
        std::size_t end = text.find("\n}", pos);
        end = end == std::string::npos ? text.size() : end + 2;
        functions.push_back({pos, end, name[2].str(), name[3].str(), params.list});
        pos = end;
        continue;
      }
    }
    pos = eol + 1;
  }
  return functions;
}

struct ClassBody {
  // begin is the offset of the class keyword and end that of the closing brace. If the brace is
  // not found, end is npos and the class reaches to the end of the text.
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string name;
  std::vector<std::string> bases;
};

std::vector<ClassBody> classesOf(const std::string& text) {
  // The opening brace is part of the match, so a forward declaration such as `class Game;` is
  // passed over.
  static const std::regex kClass(R"(\b(class|struct)\s+(\w+)\s*(final\s*)?(:\s*([^{;()]*))?\{)");
  static const std::regex kBase(R"((public|protected|private)?\s*([\w:]+)\s*(<[^>]*>)?)");
  std::vector<ClassBody> classes;
  for (std::sregex_iterator it(text.begin(), text.end(), kClass), end; it != end; ++it) {
    ClassBody body;
    body.name = (*it)[2].str();
    body.begin = static_cast<std::size_t>(it->position(0));
    const std::size_t open = body.begin + static_cast<std::size_t>(it->length(0)) - 1;
    // argumentsAt serves here just to find the matching brace; the list it builds is ignored.
    body.end = argumentsAt(text, open).close;
    const std::string bases = (*it)[5].str();
    std::size_t start = 0;
    while (start < bases.size()) {
      const std::size_t comma = std::min(bases.find(',', start), bases.size());
      std::smatch base;
      const std::string one = trim(std::string_view(bases).substr(start, comma - start));
      if (std::regex_match(one, base, kBase)) {
        std::string name = base[2].str();
        // `public bloc::Component` is stored as "Component", because the method tables are keyed
        // by class names without a namespace.
        if (const auto colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
        body.bases.push_back(name);
      }
      start = comma + 1;
    }
    classes.push_back(std::move(body));
  }
  return classes;
}

// The string-literal value of a named constant (`kAdsObjectName = "Ads"`), from any file.
std::optional<std::string> constantValue(const std::vector<SourceFile>& files, const std::string& name) {
  // Matches both `kName = "Ads"` and `kName{"Ads"}`; the second group is the text between the
  // quotes.
  const std::regex definition("\\b" + name + R"(\s*(=|\{)\s*"([^"]*)\")");
  for (const SourceFile& file : files) {
    std::smatch match;
    // A plain search is much cheaper than the regular expression and rules out files that do not
    // mention the name.
    if (file.text.find(name) == std::string::npos) continue;
    if (std::regex_search(file.text, match, definition)) return match[2].str();
  }
  return std::nullopt;
}

bool isStringType(const std::string& declaration) {
  static const std::regex kString(R"((const\s+)?(char\s*\*|std::string(_view)?\s*&?)\s*\w+)");
  return std::regex_match(declaration, kString);
}

std::string paramName(const std::string& declaration) {
  // Reads from the back: trailing characters that are not part of a word are dropped and the last
  // word is taken, so "const char* yesMethod" gives "yesMethod".
  std::size_t end = declaration.size();
  while (end > 0 && !isWordChar(declaration[end - 1])) --end;
  std::size_t begin = end;
  while (begin > 0 && isWordChar(declaration[begin - 1])) --begin;
  return declaration.substr(begin, end - begin);
}

// Whether the word that ends before `pos` is called there rather than declared.
bool isCallAt(const std::string& text, std::size_t pos) {
  // Judges by what stands before the name, across blanks and line breaks. A type there means a
  // declaration; an operator, a bracket or a semicolon means a call.
  std::size_t i = pos;
  while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t' || text[i - 1] == '\n')) --i;
  if (i == 0) return false;
  const char before = text[i - 1];
  // `std::vector<int> call(` declares, while `game->call(` calls.
  if (before == '>') return i >= 2 && text[i - 2] == '-';
  // After a type, & or * belongs to a return type, as in `Object& call(`. In `ready && call(` the
  // character before is another &, so it is a call.
  if (before == '&' || before == '*') {
    std::size_t j = i - 1;
    while (j > 0 && text[j - 1] == ' ') --j;
    return j == 0 || !(isWordChar(text[j - 1]) || text[j - 1] == '>');
  }
  if (isWordChar(before)) {
    std::size_t j = i;
    while (j > 0 && isWordChar(text[j - 1])) --j;
    const std::string word = text.substr(j, i - j);
    // `void call(` is a declaration, but these keywords can stand directly before a call.
    return word == "return" || word == "co_return" || word == "co_await" || word == "else" || word == "case";
  }
  return true;
}

// The receiver of a member call whose name starts at `pos` ("game" in `game.call(`), if any.
std::optional<std::string> receiverBefore(const std::string& text, std::size_t pos) {
  // Blanks and line breaks are skipped first, so a chained call continued on the next line still
  // finds its dot or arrow.
  std::size_t i = pos;
  while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1]))) --i;
  if (i >= 1 && text[i - 1] == '.') {
    i -= 1;
  } else if (i >= 2 && text[i - 2] == '-' && text[i - 1] == '>') {
    i -= 2;
  } else {
    return std::nullopt;
  }
  const std::size_t end = i;
  // Walks back over names, dots, colons and arrows, and over a parenthesised group as a whole:
  // `engine.find("Ads")->call(` gives `engine.find("Ads")`. At any other character it stops, so
  // `items[0].call(` gives an empty receiver, which still counts as a member call, unlike nullopt.
  while (i > 0) {
    const char c = text[i - 1];
    if (c == ')') {
      int depth = 0;
      do {
        if (text[i - 1] == ')') ++depth;
        if (text[i - 1] == '(') --depth;
        --i;
      } while (i > 0 && depth > 0);
    } else if (isWordChar(c) || c == '.' || c == ':' || (c == '>' && i >= 2 && text[i - 2] == '-') ||
               (c == '-' && text[i] == '>')) {
      --i;
    } else {
      break;
    }
  }
  return trim(std::string_view(text).substr(i, end - i));
}

struct Context {
  const std::vector<SourceFile>& files;
  const MethodTables& tables;
  const SourceFile& file;
  // Points into the Scanner's layouts_ map, whose entries stay in place when more files are added.
  const Function* function;  // the top-level function around the call, if any
  std::string cls;           // the class whose member the call is in, if any
};

// The class of a local name, from its declaration in the function around it.
std::string typeOf(const Context& context, const std::string& name) {
  if (!context.function) return {};
  const std::string body =
      context.file.text.substr(context.function->begin, context.function->end - context.function->begin);
  // Tried in order. For `auto& ads = object.addComponent<AdsManager>()` the first pattern finds
  // "auto", which is passed over, and the second gives "AdsManager", which sits in its second
  // group.
  const std::vector<std::regex> declarations = {
      std::regex("\\b(\\w+)\\s*[&*]\\s*" + name + "\\b"),
      std::regex("\\b" + name + "\\s*=\\s*[^;]*?(addComponent|getComponent\\w*)<(\\w+)>"),
      std::regex("\\bRef<(\\w+)>\\s*" + name + "\\b"),
  };
  for (std::size_t i = 0; i < declarations.size(); ++i) {
    for (std::sregex_iterator it(body.begin(), body.end(), declarations[i]), end; it != end; ++it) {
      const std::string type = (*it)[i == 1 ? 2 : 1].str();
      if (type != "auto" && type != "const") return type;
    }
  }
  return {};
}

// The component class whose table must hold a name called on `expression`'s object; empty when
// any component of the object may answer.
std::string targetOf(const Context& context, std::string expression) {
  expression = trim(expression);
  // Leading & and * do not change which object is meant, so `*this` and `&game.object()` are
  // reduced to the part that names it.
  while (!expression.empty() && (expression[0] == '&' || expression[0] == '*'))
    expression = trim(expression.substr(1));
  if (startsWith(expression, "this->")) expression = expression.substr(6);
  if (expression == "object()" || expression == "this") return context.cls;
  static const std::regex kObjectOf(R"((\w+)\s*(\.|->)\s*object\(\))");
  std::smatch match;
  if (std::regex_match(expression, match, kObjectOf)) {
    const std::string type = typeOf(context, match[1].str());
    // A type counts only if the tables know it, by its own table or by its bases. Otherwise the
    // target stays empty, and the call is not tied to a class that could not be looked up.
    if (context.tables.names.count(type) || context.tables.bases.count(type)) return type;
  }
  return {};
}

// A call whose name arrives as parameter `index` of `function`, so that the real names are the
// arguments its callers pass there. depth counts the functions passed through so far.
struct Forward {
  std::string function;
  std::size_t index = 0;
  NamedCall call;
  int depth = 0;
};

// Where a file's functions and classes are, read once.
struct Layout {
  std::vector<Function> functions;
  std::vector<ClassBody> classes;
};

// Keeps references to the files and tables, so both must outlive it. Results pile up in calls_, so
// run is meant to be called once per Scanner.
class Scanner {
 public:
  Scanner(const std::vector<SourceFile>& files, const MethodTables& tables)
      : files_(files), tables_(tables) {}

  std::vector<NamedCall> run() {
    for (const SourceFile& file : files_) {
      if (!isGameCode(file.path)) continue;
      scanCalls(file);
      scanTweens(file);
    }
    while (!forwards_.empty()) {
      // Copied before the pop, since resolving can push further forwards onto the same vector. The
      // loop ends because record limits the depth.
      const Forward forward = forwards_.back();
      forwards_.pop_back();
      resolveForward(forward);
    }
    return calls_;
  }

 private:
  // The engine's own code passes names through; tests call missing names on purpose.
  static bool isGameCode(const std::string& path) {
    return !startsWith(path, "src/platform/") && !startsWith(path, "tests/");
  }

  const Layout& layoutOf(const SourceFile& file) {
    // Parses a file on its first request and reuses the result afterwards. The path is the key, so
    // two files must not share one.
    auto [it, added] = layouts_.try_emplace(file.path);
    if (added) it->second = {functionsOf(file.text), classesOf(file.text)};
    return it->second;
  }

  Context contextAt(const SourceFile& file, std::size_t pos) {
    const Layout& layout = layoutOf(file);
    const Function* around = nullptr;
    for (const Function& f : layout.functions) {
      if (f.begin <= pos && pos < f.end) around = &f;
    }
    std::string cls = around ? around->cls : "";
    // An out-of-line member names its class in its definition. For code written inside a class
    // body, the class that begins last among those around the position is the innermost one.
    if (cls.empty()) {
      std::size_t innermost = 0;
      for (const ClassBody& c : layout.classes) {
        if (c.begin <= pos && pos < c.end && c.begin >= innermost) {
          innermost = c.begin;
          cls = c.name;
        }
      }
    }
    return {files_, tables_, file, around, cls};
  }

  // Records a call whose name is the argument `arg`: a literal, a named constant, or a string
  // parameter of the function around it (then its callers' arguments are the names).
  void record(const Context& context, NamedCall call, const std::string& arg, int depth = 0) {
    static const std::regex kLiteral(R"lit("([^"\\]*)")lit");
    static const std::regex kConstant(R"(k[A-Z]\w*)");
    std::smatch match;
    if (std::regex_match(arg, match, kLiteral)) {
      call.name = match[1].str();
      calls_.push_back(std::move(call));
      return;
    }
    if (std::regex_match(arg, kConstant)) {
      // A constant that was not found is remembered as well, as nullopt, so the files are searched
      // once per name.
      auto [known, added] = constants_.try_emplace(arg);
      if (added) known->second = constantValue(files_, arg);
      if (const auto& value = known->second) {
        call.name = *value;
        calls_.push_back(std::move(call));
        return;
      }
    }
    // Follows a name through at most four functions: depth starts at 0 and grows by one with each
    // forward. This also stops a recursive function that passes its own parameter on. Beyond the
    // limit the call is recorded with a reason.
    if (context.function && depth < 4) {
      const auto& params = context.function->params;
      for (std::size_t i = 0; i < params.size(); ++i) {
        if (paramName(params[i]) == arg && isStringType(params[i])) {
          forwards_.push_back({context.function->name, i, std::move(call), depth + 1});
          return;
        }
      }
    }
    // The name is left empty, so the call still shows up in the result and is not dropped
    // silently.
    call.why = "the name `" + arg + "` is not a literal, a named constant or a string parameter";
    calls_.push_back(std::move(call));
  }

  void scanCalls(const SourceFile& file) {
    static const std::regex kCall(
        R"(\b(invoke|cancelInvoke|isInvoking|startRoutine|call|sendMessage|callOn)\s*\()");
    const std::string& text = file.text;
    for (std::sregex_iterator it(text.begin(), text.end(), kCall), end; it != end; ++it) {
      const auto pos = static_cast<std::size_t>(it->position(0));
      const std::string kind = (*it)[1].str();
      const auto receiver = receiverBefore(text, pos);
      if (!receiver && !isCallAt(text, pos)) continue;
      // In `void Engine::call(` the colon before the name looks like a call to isCallAt, so
      // qualified names are left out here.
      if (pos >= 2 && text.compare(pos - 2, 2, "::") == 0) continue;
      const Arguments args = argumentsAt(text, pos + static_cast<std::size_t>(it->length(0)) - 1);
      const Context context = contextAt(file, pos);
      NamedCall call{file.path + ":" + std::to_string(lineOf(text, pos)), kind, "", "", ""};
      std::size_t nameIndex = 0;
      if (kind == "callOn") {
        if (args.list.size() < 2) continue;
        // callOn takes the object first and the method's name second.
        call.target = targetOf(context, args.list[0]);
        nameIndex = 1;
      } else if (kind == "sendMessage" && receiver &&
                 (*receiver == "engine()" || receiver->ends_with("engine") ||
                  receiver->ends_with("engine_"))) {
        nameIndex = 1;  // by object name: whichever object has that name receives it
      } else if (kind == "sendMessage") {
        call.target = {};  // every component on the object is offered the message
      } else if (!receiver) {
        call.target = context.cls;
      } else {
        // Adding ".object()" brings a receiver such as `game` into the form targetOf understands,
        // so `game.call("x")` is looked up under game's declared class.
        call.target = targetOf(context, *receiver + ".object()");
        if (*receiver == "this") call.target = context.cls;
      }
      // With too few arguments there is no name to read, so nothing is recorded.
      if (args.list.size() <= nameIndex) continue;
      const std::string& arg = args.list[nameIndex];
      // A routine can be started from its coroutine as well as by name.
      if (kind == "startRoutine" && arg.find('(') != std::string::npos) continue;
      record(context, std::move(call), arg);
    }
  }

  void scanTweens(const SourceFile& file) {
    static const std::regex kOption(R"(\.(oncomplete|onupdate)\s*=\s*)");
    static const std::regex kTween(R"(\b(moveTo|scaleTo|rotateTo|valueTo)\s*\()");
    const std::string& text = file.text;
    std::vector<Arguments> tweens;
    bool tweensRead = false;
    for (std::sregex_iterator it(text.begin(), text.end(), kOption), end; it != end; ++it) {
      const auto pos = static_cast<std::size_t>(it->position(0));
      const std::string kind = (*it)[1].str();
      const std::size_t valueStart = pos + static_cast<std::size_t>(it->length(0));
      // A value ends at a comma, a closing brace, a semicolon or the line's end, whether it is set
      // in a braced list or in a statement.
      const std::size_t valueEnd = text.find_first_of(",}\n;", valueStart);
      const std::string value = trim(std::string_view(text).substr(valueStart, valueEnd - valueStart));
      const Context context = contextAt(file, pos);
      NamedCall call{file.path + ":" + std::to_string(lineOf(text, pos)), kind, "", "", ""};
      // The tween call the option belongs to: the nearest one whose parentheses hold it.
      if (!tweensRead) {
        // Read once per file, and only when the file sets one of these options.
        for (std::sregex_iterator t(text.begin(), text.end(), kTween), tend; t != tend; ++t) {
          tweens.push_back(argumentsAt(text, static_cast<std::size_t>(t->position(0) + t->length(0) - 1)));
          tweens.back().open = static_cast<std::size_t>(t->position(0));
        }
        tweensRead = true;
      }
      const Arguments* tween = nullptr;
      // Tweens are in text order and the last match wins, so for nested tweens the inner one is
      // chosen.
      for (const Arguments& candidate : tweens) {
        if (candidate.open < pos && candidate.close != std::string::npos && candidate.close > pos)
          tween = &candidate;
      }
      if (tween && !tween->list.empty()) {
        // The options are the tween's last argument. If they also set the matching target, as in
        // `.oncompletetarget = &ui->object()`, that object receives the call; otherwise it is the
        // tween's first argument.
        const std::regex targetOption("\\." + kind + "target\\s*=\\s*([^,}]+)");
        std::smatch explicitTarget;
        const std::string& options = tween->list.back();
        call.target = std::regex_search(options, explicitTarget, targetOption)
                          ? targetOf(context, explicitTarget[1].str())
                          : targetOf(context, tween->list[0]);
      }
      record(context, std::move(call), value);
    }
  }

  void resolveForward(const Forward& forward) {
    const std::regex kCallOf("\\b" + forward.function + "\\s*\\(");
    for (const SourceFile& file : files_) {
      if (!isGameCode(file.path) || file.text.find(forward.function) == std::string::npos) continue;
      const std::string& text = file.text;
      for (std::sregex_iterator it(text.begin(), text.end(), kCallOf), end; it != end; ++it) {
        const auto pos = static_cast<std::size_t>(it->position(0));
        if (!receiverBefore(text, pos) && !isCallAt(text, pos)) continue;
        const Arguments args = argumentsAt(text, pos + static_cast<std::size_t>(it->length(0)) - 1);
        // A call that passes fewer arguments has no name at this position, so it is passed over.
        if (args.list.size() <= forward.index) continue;
        NamedCall call = forward.call;
        // Gives the caller's place first and the original call's after it; each further hop wraps
        // the text once more, so the whole path can be read.
        call.where = file.path + ":" + std::to_string(lineOf(text, pos)) + " (through " + forward.function +
                     " at " + forward.call.where + ")";
        // The argument goes through the same steps as a direct name, so a caller that passes on
        // its own string parameter is queued again.
        record(contextAt(file, pos), std::move(call), args.list[forward.index], forward.depth);
      }
    }
  }

  const std::vector<SourceFile>& files_;
  const MethodTables& tables_;
  std::vector<NamedCall> calls_;
  std::vector<Forward> forwards_;
  std::map<std::string, Layout> layouts_;
  std::map<std::string, std::optional<std::string>> constants_;
};

}  // namespace

// A class with a table of its own is judged by that table alone. Otherwise its bases are tried in
// the order declared and the first table found is used. Null means there is no table along the
// way, which differs from an empty one. The pointer refers into `names`.
const std::set<std::string>* MethodTables::callableOn(const std::string& cls) const {
  if (const auto own = names.find(cls); own != names.end()) return &own->second;
  if (const auto up = bases.find(cls); up != bases.end()) {
    for (const std::string& base : up->second) {
      if (const auto* inherited = callableOn(base)) return inherited;
    }
  }
  return nullptr;
}

std::set<std::string> MethodTables::all() const {
  std::set<std::string> every;
  for (const auto& [cls, list] : names) every.insert(list.begin(), list.end());
  return every;
}

MethodTables methodTablesOf(const std::vector<SourceFile>& files) {
  static const std::regex kTable(R"(MethodTable::of<(\w+)>\(\))");
  static const std::regex kEntry(R"lit(\.add\(\s*"(\w+)")lit");
  MethodTables tables;
  for (const SourceFile& file : files) {
    // Test components register names of their own that no game code may call.
    if (startsWith(file.path, "tests/")) continue;
    for (const ClassBody& body : classesOf(file.text)) {
      if (!body.bases.empty()) tables.bases[body.name] = body.bases;
    }
    for (std::sregex_iterator it(file.text.begin(), file.text.end(), kTable), end; it != end; ++it) {
      const auto from = static_cast<std::size_t>(it->position(0));
      // A table is one statement, so its `.add("Name", ...)` entries lie between
      // `MethodTable::of<...>()` and the next semicolon.
      const std::size_t to = std::min(file.text.find(';', from), file.text.size());
      const std::string entries = file.text.substr(from, to - from);
      // Creates the entry even when no names follow, so a class with an empty table does not fall
      // back to its bases in callableOn.
      auto& names = tables.names[(*it)[1].str()];
      for (std::sregex_iterator e(entries.begin(), entries.end(), kEntry), eend; e != eend; ++e) {
        names.insert((*e)[1].str());
      }
    }
  }
  return tables;
}

std::vector<NamedCall> namedCallsOf(const std::vector<SourceFile>& files) {
  const MethodTables tables = methodTablesOf(files);
  // The Scanner lives just for this statement and run returns its list by value, so the local
  // tables can go out of scope.
  return Scanner(files, tables).run();
}

}  // namespace bloc::rules
