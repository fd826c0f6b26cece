/*
 * Hands out fixed texts as views; the version is whatever BLOC_VERSION_TEXT the build defines.
 */
#include "platform/io/app_info.h"

namespace bloc {

std::string_view AppInfo::productName() { return "Bloc"; }
std::string_view AppInfo::publisher() { return "Bloc Games"; }
std::string_view AppInfo::packageIdentifier() { return "com.blocgames.bloc"; }
std::string_view AppInfo::version() { return BLOC_VERSION_TEXT; }

}  // namespace bloc
