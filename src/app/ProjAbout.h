// TProject: the build's identity (product, version, build, date, description, copyright) and its about box.
#pragma once

#include "platform/Component.h"

#include <cstdint>
#include <string>

// The empty text for a property that is not set: empty, or a "<placeholder>".
std::string CheckStr(const std::string& S);

class TProject : public TComponent {
public:
  explicit TProject(TComponent* AOwner);

  std::string Productname;
  std::string Version = "0.1";
  int32_t Build = 0;
  // "d mmm yyyy h:nn", such as "9 Nov 2019 11:03".
  std::string BuildDate;
  std::string Description;
  std::string Copyright;
  std::string Comment;
  std::string Company;

  // Version, build, date, word size and build tools, such as
  // "2.00.111 9 Nov 2019 11:03 64 bit (gcc 12.2.0 x86_64-Linux)".
  std::string VersionLine() const;
  // Shows the about box modally; a non-empty Extra replaces the version line.
  void Execute(const std::string& Extra);
};
