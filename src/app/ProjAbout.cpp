// TProject: the build's identity (product, version, build, date, description, copyright) and its about box.
#include "app/ProjAbout.h"

#include "app/AboutBox.h"
#include "app/BuildInfo.h"
#include "platform/Application.h"

#include <memory>

std::string CheckStr(const std::string& S) { return S.empty() || S[0] == '<' ? std::string() : S; }

TProject::TProject(TComponent* AOwner) : TComponent(AOwner) {}

std::string TProject::VersionLine() const {
  return Version + "." + std::to_string(Build) + " " + BuildDate + " " + std::to_string(sizeof(void*) * 8) + " bit" +
         BuildToolTag();
}

void TProject::Execute(const std::string& Extra) {
  auto Box = std::make_unique<TAboutBox>(Application);
  Box->Prepare(*this, Extra);
  Box->ShowModal();
}
