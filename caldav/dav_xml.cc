// Walking the multistatus tree by namespace and local name, whatever prefixes the server chose;
// no DTD, no entity and nothing from the network is loaded.
#include "caldav/dav_xml.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <libxml/tree.h>

#include <cstring>

namespace {

// Writes the XML bodies of the CalDAV requests and reads the multistatus answers to them. Is,
// Child and Text do the matching on nodes, and ForEachOkProp narrows the reading to properties the
// server really returned; both readers stand on these. ReadCollectionProperties parses its answer
// as one tree, ReadDavListing streams its own. Results go into the caller's struct, and false
// means the answer could not be read as a multistatus.
constexpr char DAV_NS[] = "DAV:";
constexpr char CALDAV_NS[] = "urn:ietf:params:xml:ns:caldav";

// An element in no namespace does not match, even with the right name. The node type is checked
// before `ns` is used, since text nodes sit among the children too.
bool Is(const xmlNode* node, const char* ns, const char* name) {
  return node != nullptr && node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
         std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0 &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Looks at direct children only and returns the first match. The pointer belongs to the document
// and dies with it.
const xmlNode* Child(const xmlNode* parent, const char* ns, const char* name) {
  for (const xmlNode* node = parent->children; node != nullptr; node = node->next) {
    if (Is(node, ns, name)) return node;
  }
  return nullptr;
}

// Null gives "", so the result of Child can be passed straight in. The content is the joined text
// of all descendants in a newly allocated string, which must be freed.
std::string Text(const xmlNode* node) {
  if (node == nullptr) return "";
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

std::string Trimmed(std::string text) {
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

// "HTTP/1.1 200 OK": whether the status is a success.
bool StatusIsOk(const std::string& status) {
  // Only the digit after the first space counts: "HTTP/1.1 404 Not Found" gives '4' and false. An
  // empty status has no space, so a propstat without one is skipped as well.
  size_t space = status.find(' ');
  return space != std::string::npos && status.compare(space + 1, 1, "2") == 0;
}

// The tree of a multistatus answer, or null.
xmlDoc* ReadMultistatus(std::string_view xml) {
  // The caller owns the returned document and must free it; one with another root is freed here.
  xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "answer.xml", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc != nullptr && Is(xmlDocGetRootElement(doc), DAV_NS, "multistatus")) return doc;
  if (doc != nullptr) xmlFreeDoc(doc);
  return nullptr;
}

// Calls `take` with the prop element of every successful propstat of `response`.
template <typename Take>
void ForEachOkProp(const xmlNode* response, Take take) {
  // Properties a server lacks come in a propstat of their own with a 404. Reading that one too
  // could overwrite a real value with an empty one.
  for (const xmlNode* propstat = response->children; propstat != nullptr; propstat = propstat->next) {
    if (!Is(propstat, DAV_NS, "propstat") || !StatusIsOk(Text(Child(propstat, DAV_NS, "status")))) continue;
    const xmlNode* prop = Child(propstat, DAV_NS, "prop");
    if (prop != nullptr) take(prop);
  }
}

// One response of a multistatus into `listing`; false when it has no href.
bool ReadResponse(const xmlNode* response, DavListing* listing) {
  DavMember member;
  member.href = Trimmed(Text(Child(response, DAV_NS, "href")));
  if (member.href.empty()) return false;
  // A member removed since the token is a response with a status of its own and no propstat;
  // a 507 there is the server's limit on one answer, on the collection itself.
  const xmlNode* status = Child(response, DAV_NS, "status");
  std::string statusText = status != nullptr ? Text(status) : "";
  // Returns before a member is added, so the collection's own href does not show up among its
  // events.
  if (statusText.find(" 507") != std::string::npos) {
    listing->truncated = true;
    return true;
  }
  // Only the response's own status counts here; a 404 within a propstat means a lacking property,
  // not a lost member.
  member.gone = statusText.find(" 404") != std::string::npos;
  ForEachOkProp(response, [&](const xmlNode* prop) {
    const xmlNode* etag = Child(prop, DAV_NS, "getetag");
    if (etag != nullptr) member.etag = Trimmed(Text(etag));
    // Unlike the ETag, calendar data is not trimmed: line ends and leading spaces have meaning in
    // iCalendar.
    const xmlNode* data = Child(prop, CALDAV_NS, "calendar-data");
    if (data != nullptr) member.calendarData = Text(data);
  });
  listing->members.push_back(std::move(member));
  return true;
}

// Enough for text between tags, which is where tokens and hrefs go; quotes stay as they are, so it
// does not suit attribute values.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out.push_back(c);
  }
}

}  // namespace

bool ReadCollectionProperties(std::string_view xml, CollectionProperties* properties) {
  xmlDoc* doc = ReadMultistatus(xml);
  if (doc == nullptr) return false;
  // Only the first response is read. When there is none, the properties stay as the caller passed
  // them and the result is still true.
  const xmlNode* response = Child(xmlDocGetRootElement(doc), DAV_NS, "response");
  if (response != nullptr) {
    // As Xandikos tells a collection that is not there: a multistatus of one 404.
    properties->missing = Text(Child(response, DAV_NS, "status")).find(" 404") != std::string::npos;
    ForEachOkProp(response, [&](const xmlNode* prop) {
      const xmlNode* type = Child(prop, DAV_NS, "resourcetype");
      // This flag and `offersSync` are only ever raised, so the caller should pass a fresh struct.
      if (type != nullptr && Child(type, CALDAV_NS, "calendar") != nullptr) properties->isCalendar = true;
      const xmlNode* reports = Child(prop, DAV_NS, "supported-report-set");
      // Each report has a supported-report element of its own, so all of them are walked; Child
      // would stop at the first.
      for (const xmlNode* supported = reports != nullptr ? reports->children : nullptr; supported != nullptr;
           supported = supported->next) {
        const xmlNode* report = Is(supported, DAV_NS, "supported-report") ? Child(supported, DAV_NS, "report") : nullptr;
        if (report != nullptr && Child(report, DAV_NS, "sync-collection") != nullptr) properties->offersSync = true;
      }
    });
  }
  xmlFreeDoc(doc);
  return true;
}

bool ReadDavListing(std::string_view xml, DavListing* listing) {
  // Read response by response: a listing of a whole calendar as one tree would take many times
  // the answer's own size.
  xmlTextReader* reader = xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), "answer.xml", nullptr,
                                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (reader == nullptr) return false;
  bool rooted = false;
  int step = xmlTextReaderRead(reader);
  // The reader gives 1 for a node, 0 at the end of the document and -1 on an error.
  while (step == 1) {
    if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) {
      step = xmlTextReaderRead(reader);
      continue;
    }
    // The root is stepped into, not expanded, as expanding it would build the whole tree. Another
    // root breaks off with `step` still 1, which makes the result false.
    if (xmlTextReaderDepth(reader) == 0) {
      const xmlNode* root = xmlTextReaderCurrentNode(reader);
      if (!Is(root, DAV_NS, "multistatus")) break;
      rooted = true;
      step = xmlTextReaderRead(reader);
      continue;
    }
    // Builds the subtree of this one child so that the node helpers work on it. It is valid only
    // until the reader moves on, so what is kept must be copied out before that.
    const xmlNode* node = xmlTextReaderExpand(reader);
    if (node == nullptr) {
      step = -1;
      break;
    }
    if (Is(node, DAV_NS, "sync-token")) listing->syncToken = Trimmed(Text(node));
    if (Is(node, DAV_NS, "response") && !ReadResponse(node, listing)) {
      step = -1;
      break;
    }
    // Skips the subtree just handled; a plain read would descend into it and visit its inner
    // elements.
    step = xmlTextReaderNext(reader);
  }
  xmlFreeTextReader(reader);
  // An answer cut off midway ends with -1 and fails, while a multistatus without responses is a
  // valid empty listing. Members read before a failure stay in `listing`, so it must not be used
  // after false.
  return rooted && step == 0;
}

std::string PropertiesRequest() {
  // Asks for just the two properties ReadCollectionProperties looks at; one more there must be
  // asked for here as well.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/><D:supported-report-set/></D:prop></D:propfind>\n";
}

// An empty token asks for the full listing, a later one for the changes since it. Level 1 keeps to
// the collection's direct members.
std::string SyncCollectionRequest(std::string_view token) {
  std::string request =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<D:sync-collection xmlns:D=\"DAV:\"><D:sync-token>";
  AppendEscaped(request, token);
  return request + "</D:sync-token><D:sync-level>1</D:sync-level><D:prop><D:getetag/></D:prop></D:sync-collection>\n";
}

// The filter selects resources that hold a VEVENT, so tasks in the same collection are not listed.
std::string EtagQueryRequest() {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<C:calendar-query xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:prop><D:getetag/>"
         "</D:prop><C:filter><C:comp-filter name=\"VCALENDAR\"><C:comp-filter name=\"VEVENT\"/>"
         "</C:comp-filter></C:filter></C:calendar-query>\n";
}

std::string MultigetRequest(const std::vector<std::string_view>& hrefs) {
  std::string request =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<C:calendar-multiget xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:prop><D:getetag/>"
      "<C:calendar-data/></D:prop>";
  // Hrefs are escaped because a bare ampersand in one would make the whole request malformed.
  for (std::string_view href : hrefs) {
    request += "<D:href>";
    AppendEscaped(request, href);
    request += "</D:href>";
  }
  return request + "</C:calendar-multiget>\n";
}
