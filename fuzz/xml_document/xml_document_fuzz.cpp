// Fuzz target of the installer's XML document: any text is parsed, walked element by
// element with every read, edited (attribute, data, child, fragment, removal) and walked
// again; then read as an install document. Every position must stay inside the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Tessaro/src/InstDoc.h"
#include "Tessaro/src/XmlDocument.h"

namespace {

void Walk(XmlDocument& xml, int depth) {
  while (xml.FindChildElement()) {
    xml.GetTagName(xml.Child());
    xml.GetChildData();
    xml.GetChildAttribute("actionType");
    xml.GetChildFragment();
    if (depth < 8 && xml.IntoElement()) {
      xml.GetAttributeName(0);
      Walk(xml, depth + 1);
      xml.OutOfElement();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  XmlDocument xml;
  if (!xml.SetText(text)) return 0;
  Walk(xml, 0);

  xml.ResetPosition();
  if (xml.FindChildElement()) {
    xml.SetChildAttribute("k", "a\"<>&'");
    xml.SetData(xml.Child(), "x]]>y", size % 2 == 0);
    xml.AddChildFragment(text.substr(0, size / 2));
    xml.InsertChildElement("n", "v");
    xml.RemoveChildElement();
  }
  xml.ResetPosition();
  Walk(xml, 0);
  XmlDocument again;
  again.SetText(xml.GetText());

  CInstDoc doc;
  xml.ResetPosition();
  doc.ReadDocument(xml);
  doc.BuildActionLists();
  return 0;
}
