// The clipboard on X11: CLIPBOARD and PRIMARY, owned and requested by the hidden window.
//
// What we offer is kept whole until another program takes the selection. Data larger than one property
// travels by INCR, both ways. A request to another program gives up when it makes no progress for a
// second: a silent owner, or one that answers garbage, gives "no data".
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/display/x11/x11_display.h"

namespace pm {
namespace {

constexpr uint32_t kSilenceMs = 1000;
// An INCR transfer to another program that has stopped reading is forgotten after this.
constexpr uint32_t kStaleTransferMs = 10000;
// An upper bound for one property. The server's request limit, less 1024 bytes for the rest of the
// request, can make it smaller.
constexpr size_t kLargestPiece = size_t{256} * 1024;

// The index into offers_ and owned_since_. on_selection_request and on_selection_clear map atoms
// to the same 0 and 1, so the three must agree.
int index_of(Selection selection) { return selection == Selection::kClipboard ? 0 : 1; }

std::string utf8_of_latin1(std::string_view latin1) {
  std::string utf8;
  for (const char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      // Latin-1 codes are the Unicode numbers up to 0xFF, so two bytes are enough. For é, 0xE9,
      // the top two bits give 0xC3 and the low six give 0xA9.
      utf8 += static_cast<char>(0xC0 | byte >> 6);
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

}  // namespace

xcb_atom_t X11Display::atom(std::string_view name) {
  auto cached = atom_cache_.find(name);
  if (cached != atom_cache_.end()) return cached->second;
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr);
  const xcb_atom_t found = reply ? reply->atom : XCB_NONE;
  free(reply);
  // A name costs one round trip, then comes from the cache. A failure is not stored, so the next
  // call asks again.
  if (found != XCB_NONE) atom_cache_.emplace(std::string(name), found);
  return found;
}

std::string X11Display::atom_name(xcb_atom_t atom) {
  xcb_get_atom_name_reply_t* reply =
      xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr);
  if (!reply) return {};
  // The name in the reply has no final zero, so its length must be given; it is copied before the
  // reply is freed.
  std::string name(xcb_get_atom_name_name(reply), static_cast<size_t>(xcb_get_atom_name_name_length(reply)));
  free(reply);
  return name;
}

// Whether an owner's answer is of the kind asked for: the target itself, atoms for TARGETS, UTF-8 for
// TEXT. Anything else is garbage and gives no data.
bool X11Display::answer_fits(xcb_atom_t type) const {
  const xcb_atom_t target = incoming_.target;
  return type == target || (target == atoms_.targets && type == XCB_ATOM_ATOM) ||
         (target == atoms_.text && (type == atoms_.utf8_string || type == XCB_ATOM_STRING));
}

// The whole of a property, in as many requests as its size needs; false when it does not exist.
bool X11Display::read_property(xcb_window_t window, xcb_atom_t property, xcb_atom_t& type,
                               std::string& data) {
  data.clear();
  type = XCB_NONE;
  // The protocol counts offset and length in units of four bytes, so one request fetches up to 4
  // MiB.
  constexpr uint32_t kWordsAtOnce = 1 << 20;
  uint32_t offset = 0;
  for (;;) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, kWordsAtOnce),
        nullptr);
    if (!reply) return false;
    type = reply->type;
    const int length = xcb_get_property_value_length(reply);
    data.append(static_cast<const char*>(xcb_get_property_value(reply)),
                static_cast<size_t>(std::max(length, 0)));
    const uint32_t after = reply->bytes_after;
    free(reply);
    // A missing property has no type, while an existing empty one has a type and succeeds with no
    // data. on_property_notify relies on that difference to see the end of an INCR transfer.
    if (type == XCB_NONE) return false;
    // A reply without bytes also stops the loop, as the offset would no longer advance.
    if (after == 0 || length <= 0) return true;
    // When more remains, the reply was full and its length divides by four: 4194304 bytes move the
    // offset by 1048576.
    offset += static_cast<uint32_t>(length) / 4;
  }
}

// The server's time now, from the PropertyNotify of an empty change: an owner must name a real time, or a
// later request of another program with an earlier input time would not take the selection from us.
xcb_timestamp_t X11Display::server_time() {
  probing_time_ = true;
  // Appending nothing leaves the property's value alone but still causes a PropertyNotify.
  // on_property_notify takes the time from it and clears probing_time_, which ends the loop below.
  xcb_change_property(connection_, XCB_PROP_MODE_APPEND, hidden_, atoms_.zem_time, XCB_ATOM_STRING, 8, 0,
                      nullptr);
  xcb_flush(connection_);
  const uint32_t start = now_ms();
  while (probing_time_ && now_ms() - start < kSilenceMs) {
    read_events();
    // Tested again because read_events may just have brought the answer; sleeping then could waste
    // the full second.
    if (probing_time_) sleep_until_readable(static_cast<int>(kSilenceMs), false);
  }
  probing_time_ = false;
  return probed_time_ ? probed_time_ : XCB_CURRENT_TIME;
}

xcb_atom_t X11Display::selection_name(Selection selection) const {
  return selection == Selection::kClipboard ? atoms_.clipboard : xcb_atom_t{XCB_ATOM_PRIMARY};
}

bool X11Display::owns(Selection selection) {
  read_events();  // a SelectionClear may be waiting
  // Ownership is told by the offers alone: on_selection_clear empties the list, and so does a
  // clipboard_offer that fails to take the selection.
  return !offers_[index_of(selection)].empty();
}

void X11Display::clipboard_offer(Selection selection, std::vector<ClipItem> items) {
  const int index = index_of(selection);
  const xcb_atom_t name = selection_name(selection);
  std::vector<Offer> offers;
  for (ClipItem& item : items) {
    const xcb_atom_t target = atom(item.format);
    if (target == XCB_NONE) continue;
    // Shared, not copied, by the offers of one item and by running INCR transfers, which can so
    // outlive the offer itself.
    auto data = std::make_shared<const std::string>(std::move(item.data));
    offers.push_back(Offer{item.format, target, target, data});
    if (item.format == kTextFormat) {
      // Text is offered under three targets with the same bytes. TEXT lets the owner choose the
      // encoding, so its answer is typed as UTF-8.
      offers.push_back(Offer{item.format, atoms_.text, atoms_.utf8_string, data});
      offers.push_back(Offer{item.format, atoms_.text_plain_utf8, atoms_.text_plain_utf8, data});
    }
  }
  const xcb_timestamp_t time = server_time();
  xcb_set_selection_owner(connection_, hidden_, name, time);
  // SetSelectionOwner has no reply, and the server silently ignores a time earlier than the last
  // change of owner. Asking who owns the selection shows whether it worked.
  xcb_get_selection_owner_reply_t* reply =
      xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, name), nullptr);
  const bool owned = reply && reply->owner == hidden_;
  free(reply);
  offers_[index] = owned ? std::move(offers) : std::vector<Offer>{};
  owned_since_[index] = time;
}

std::vector<std::string> X11Display::clipboard_formats(Selection selection) {
  std::vector<std::string> formats;
  if (owns(selection)) {
    for (const Offer& offer : offers_[index_of(selection)]) {
      // The three targets of a text item carry one format name, which is listed once.
      if (std::find(formats.begin(), formats.end(), offer.format) == formats.end())
        formats.push_back(offer.format);
    }
    return formats;
  }
  std::string targets;
  const xcb_atom_t name = selection_name(selection);
  if (!request_selection(name, atoms_.targets, targets)) return formats;
  for (size_t at = 0; at + 4 <= targets.size(); at += 4) {
    xcb_atom_t target = 0;
    // Each target is a 32-bit atom. The copy avoids reading at an address that may not be aligned,
    // and a tail shorter than four bytes is ignored: 10 bytes give two atoms.
    memcpy(&target, targets.data() + at, 4);
    // These targets serve the protocol itself and name no format of the data.
    if (target == atoms_.targets || target == atoms_.timestamp || target == atoms_.multiple) continue;
    std::string format = atom_name(target);
    if (!format.empty()) formats.push_back(std::move(format));
  }
  return formats;
}

bool X11Display::clipboard_read(Selection selection, std::string_view format, std::string& data) {
  // Our own data is handed over from memory, without a round trip through the server.
  if (owns(selection)) {
    for (const Offer& offer : offers_[index_of(selection)]) {
      if (offer.format == format) {
        data = *offer.data;
        return true;
      }
    }
    return false;
  }
  const xcb_atom_t name = selection_name(selection);
  const xcb_atom_t target = atom(format);
  if (target == XCB_NONE) return false;
  bool refused = false;
  if (request_selection(name, target, data, &refused)) return true;
  // An owner of old speaks only Latin-1; one that has fallen silent is not asked again.
  if (format != kTextFormat || !refused || !request_selection(name, XCB_ATOM_STRING, data)) return false;
  data = utf8_of_latin1(data);
  return true;
}

// Asks the owner to convert the selection into our property and waits, answering other programs and
// queueing every other event meanwhile.
bool X11Display::request_selection(xcb_atom_t selection, xcb_atom_t target, std::string& data,
                                   bool* refused) {
  incoming_ = Incoming{};
  incoming_.active = true;
  incoming_.selection = selection;
  incoming_.target = target;
  incoming_.last_activity = now_ms();
  // Removes what an earlier transfer may have left, so that it is not mixed with the new answer.
  xcb_delete_property(connection_, hidden_, atoms_.zem_selection);
  xcb_convert_selection(connection_, hidden_, selection, target, atoms_.zem_selection, XCB_CURRENT_TIME);
  xcb_flush(connection_);
  for (;;) {
    // The handlers called from here fill incoming_ and set done or failed. Each piece renews
    // last_activity, so a long transfer may take many seconds in all, as long as no single gap
    // reaches kSilenceMs. After 300 ms of silence the sleep below lasts at most 700.
    read_events();
    if (incoming_.done || incoming_.failed) break;
    const uint32_t silent = now_ms() - incoming_.last_activity;
    if (silent >= kSilenceMs) break;
    sleep_until_readable(static_cast<int>(kSilenceMs - silent), false);
  }
  const bool received = incoming_.done && !incoming_.failed;
  if (received) data = std::move(incoming_.data);
  // Running out of time leaves failed unset, so the caller can tell a refusal from silence.
  if (refused) *refused = incoming_.failed;
  // From here on, a late answer finds no active request and is ignored by the handlers.
  incoming_ = Incoming{};
  xcb_delete_property(connection_, hidden_, atoms_.zem_selection);
  xcb_flush(connection_);
  return received;
}

void X11Display::on_selection_notify(const xcb_selection_notify_event_t* event) {
  // Once a transfer is incremental, its data comes through on_property_notify, so a further
  // SelectionNotify has nothing to add.
  if (!incoming_.active || event->requestor != hidden_ || event->selection != incoming_.selection ||
      incoming_.done || incoming_.incremental) {
    return;
  }
  incoming_.last_activity = now_ms();
  // The owner refuses by naming no property.
  if (event->property == XCB_NONE) {
    incoming_.failed = true;
    return;
  }
  xcb_atom_t type = XCB_NONE;
  std::string value;
  if (!read_property(hidden_, event->property, type, value)) {
    incoming_.failed = true;
    return;
  }
  // Deleting the INCR property asks for the first piece.
  xcb_delete_property(connection_, hidden_, event->property);
  xcb_flush(connection_);
  // Tested before answer_fits, which would take INCR for garbage. The value read with it is only a
  // size estimate and is dropped.
  if (type == atoms_.incr) {
    incoming_.incremental = true;
  } else if (!answer_fits(type)) {
    incoming_.failed = true;
  } else {
    incoming_.type = type;
    incoming_.data = std::move(value);
    incoming_.done = true;
  }
}

void X11Display::on_property_notify(const xcb_property_notify_event_t* event) {
  // Changes on the hidden window belong to our time probe or to data we receive; those on other
  // windows concern data we send.
  if (event->window == hidden_) {
    if (event->atom == atoms_.zem_time && probing_time_) {
      probed_time_ = event->time;
      probing_time_ = false;
      return;
    }
    // Our own deletions are reported here as well; only a new value can be a piece.
    if (event->atom != atoms_.zem_selection || event->state != XCB_PROPERTY_NEW_VALUE || !incoming_.active ||
        !incoming_.incremental || incoming_.done) {
      return;
    }
    xcb_atom_t type = XCB_NONE;
    std::string piece;
    if (!read_property(hidden_, atoms_.zem_selection, type, piece)) return;
    // The owner waits for this deletion before it writes the next piece, so the piece must have
    // been read by now.
    xcb_delete_property(connection_, hidden_, atoms_.zem_selection);
    xcb_flush(connection_);
    incoming_.last_activity = now_ms();
    // An empty piece ends the transfer whatever its type, so this test comes before the one of the
    // type.
    if (piece.empty()) {
      incoming_.done = true;
    } else if (!answer_fits(type)) {
      incoming_.failed = true;
    } else {
      incoming_.type = type;
      incoming_.data += piece;
    }
    return;
  }
  // A deletion by the requestor means that it has read the last piece and wants another.
  if (event->state != XCB_PROPERTY_DELETE) return;
  const uint32_t now = now_ms();
  std::erase_if(outgoing_,
                [&](const Outgoing& transfer) { return now - transfer.last_activity > kStaleTransferMs; });
  for (Outgoing& transfer : outgoing_) {
    // The loop must end here: send_piece may erase from outgoing_, which would invalidate its
    // iterators.
    if (transfer.requestor == event->window && transfer.property == event->atom) return send_piece(transfer);
  }
}

// The next piece of an INCR answer; an empty one ends it.
void X11Display::send_piece(Outgoing& transfer) {
  // 600 KiB under a large request limit go out as 256, 256 and 88 KiB and then an empty piece,
  // each after a deletion by the requestor.
  const size_t piece = std::min(transfer.data->size() - transfer.sent,
                                std::min<size_t>(kLargestPiece, max_request_bytes_ - 1024));
  set_property(transfer.requestor, transfer.property, transfer.type, 8, piece,
               transfer.data->data() + transfer.sent);
  xcb_flush(connection_);
  if (piece == 0) {
    // Copied first, because transfer refers to an element of outgoing_ that the erasure moves or
    // destroys.
    const xcb_window_t requestor = transfer.requestor;
    const xcb_atom_t property = transfer.property;
    std::erase_if(outgoing_,
                  [&](const Outgoing& t) { return t.requestor == requestor && t.property == property; });
    return;
  }
  transfer.sent += piece;
  transfer.last_activity = now_ms();
}

void X11Display::on_selection_request(const xcb_selection_request_event_t* event) {
  xcb_selection_notify_event_t notify = {};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = event->time;
  notify.requestor = event->requestor;
  notify.selection = event->selection;
  notify.target = event->target;
  // None means refusal. The notification is sent in either case, so the requestor is not left
  // waiting, and it names the property only after answer_request has written it.
  notify.property = XCB_NONE;
  // A requestor of old names no property: the target stands for it.
  const xcb_atom_t property = event->property != XCB_NONE ? event->property : event->target;
  const int index = event->selection == atoms_.clipboard ? 0 : event->selection == XCB_ATOM_PRIMARY ? 1 : -1;
  if (index >= 0 && event->owner == hidden_ && !offers_[index].empty() &&
      answer_request(event, index, property)) {
    notify.property = property;
  }
  xcb_send_event(connection_, 0, event->requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&notify));
  xcb_flush(connection_);
}

bool X11Display::answer_request(const xcb_selection_request_event_t* event, int selection,
                                xcb_atom_t property) {
  const std::vector<Offer>& offers = offers_[selection];
  if (event->target == atoms_.targets) {
    // The two targets answered without an offer come first. A lone text item thus gives five
    // entries: these two and its three targets.
    std::vector<xcb_atom_t> targets{atoms_.targets, atoms_.timestamp};
    for (const Offer& offer : offers) targets.push_back(offer.target);
    set_property(event->requestor, property, XCB_ATOM_ATOM, 32, targets.size(), targets.data());
    return true;
  }
  if (event->target == atoms_.timestamp) {
    set_property(event->requestor, property, XCB_ATOM_INTEGER, 32, 1, &owned_since_[selection]);
    return true;
  }
  auto offer =
      std::find_if(offers.begin(), offers.end(), [&](const Offer& o) { return o.target == event->target; });
  if (offer == offers.end()) return false;
  const size_t size = offer->data->size();
  // The same limit as in send_piece: where the server allows it, exactly 256 KiB go in one
  // property, and one byte more takes INCR.
  if (size <= std::min<size_t>(kLargestPiece, max_request_bytes_ - 1024)) {
    set_property(event->requestor, property, offer->type, 8, size, offer->data->data());
    return true;
  }
  // Too large for one property: INCR, a piece each time the requestor deletes the last one.
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // Without this mask the server would not report deletions on another program's window. It is set
  // before the property is written, so that even a quick deletion is seen.
  xcb_change_window_attributes(connection_, event->requestor, XCB_CW_EVENT_MASK, &events);
  const uint32_t announced = static_cast<uint32_t>(std::min<size_t>(size, UINT32_MAX));
  set_property(event->requestor, property, atoms_.incr, 32, 1, &announced);
  // A new request for the same window and property replaces the old transfer; on_property_notify
  // would otherwise find the old one first and continue it.
  std::erase_if(outgoing_,
                [&](const Outgoing& t) { return t.requestor == event->requestor && t.property == property; });
  // Nothing is sent yet: the first piece waits until the requestor deletes the INCR property.
  outgoing_.push_back(Outgoing{event->requestor, property, offer->type, offer->data, 0, now_ms()});
  return true;
}

void X11Display::on_selection_clear(const xcb_selection_clear_event_t* event) {
  const int index = event->selection == atoms_.clipboard ? 0 : event->selection == XCB_ATOM_PRIMARY ? 1 : -1;
  // An empty list means that there is nothing to lose, so no event is posted for it.
  if (index < 0 || event->owner != hidden_ || offers_[index].empty()) return;
  // Transfers already running go on, since they hold the data themselves.
  offers_[index].clear();
  Event out;
  out.type = EventType::kSelectionLost;
  out.selection = index == 0 ? Selection::kClipboard : Selection::kPrimary;
  post(out);
}

}  // namespace pm
