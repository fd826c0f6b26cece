#pragma once
// Calls of a method by its name, found in the sources: tween completions and updates, deferred
// calls, messages, routines started by name and button actions. A misspelt name compiles and
// only logs when the call comes, so these are read from the text and held against the method
// tables that the components register (`MethodTable::of<C>().add("name", ...)`).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "source_tree.h"

namespace bloc::rules {

struct MethodTables {
  std::map<std::string, std::set<std::string>> names;  // class -> names in its table
  std::map<std::string, std::vector<std::string>> bases;

  // What a component of class `cls` answers to: its own table, else the nearest base's.
  const std::set<std::string>* callableOn(const std::string& cls) const;
  // Every name any component answers to.
  std::set<std::string> all() const;
};

MethodTables methodTablesOf(const std::vector<SourceFile>& files);

struct NamedCall {
  std::string where;   // path:line of the call
  std::string kind;    // "invoke", "oncomplete", "callOn", ...
  std::string name;    // the method name; empty when it cannot be read from the text
  std::string target;  // class whose table must hold it; empty when any component may receive it
  std::string why;     // when `name` is empty: what could not be read
};

// The named calls in `files`.
std::vector<NamedCall> namedCallsOf(const std::vector<SourceFile>& files);

}  // namespace bloc::rules
