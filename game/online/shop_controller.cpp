/*
 * Runs the shop screen through one coroutine. start() and retry() both launch GetRequest, which
 * downloads the catalogue and passes its text to ShowProducts to fill the entries. Network errors,
 * error statuses and refused text all end in showFailure(). _loading is set until the answer
 * arrives and keeps retry() from launching a second download.
 */
#include "game/online/shop_controller.hpp"

#include <exception>

#include "game/online/csv_reader.hpp"
#include "game/online/iproduct.hpp"
#include "game/online/online_settings.hpp"
#include "platform/core/engine.hpp"
#include "platform/net/http_request.hpp"
#include "platform/ui/text_label.hpp"
#include "platform/util/log.hpp"

ShopController::ShopController() {
  const OnlineSettings settings = OnlineSettings::current();
  url = settings.shopUrl();
  msgOnFail = "Visit " + settings.makerUrl();
}

void ShopController::start() {
  startRoutine(GetRequest(url));
}

void ShopController::retry() {
  if (_loading) return;
  // showFailure() hid the other children, so they come back before the new download. The retry
  // button is left out because GetRequest hides it.
  for (GameObject* child : gameObject().children())
    if (child->name() != kRetryButton) child->setActive(true);
  startRoutine(GetRequest(url));
}

// The address is taken by value so that the coroutine frame owns a copy that outlives the
// suspension at co_await.
Routine ShopController::GetRequest(std::string uri) {
  _loading = true;
  auto webRequest = HttpRequest::get(engine(), uri, HttpBody::Text);
  const ReleaseOnExit release(webRequest);
  Ref<GameObject> msg(gameObject().findChild("message"));
  if (msg) {
    msg->setActive(true);
    if (auto* label = msg->getComponent<TextLabel>()) {
      // The label's text is saved only once, before a failure can overwrite it with msgOnFail; a
      // retry then restores the loading text.
      if (loadingText_.empty()) loadingText_ = label->text;
      label->setText(loadingText_);
    }
  }
  if (GameObject* again = gameObject().findChild(kRetryButton)) again->setActive(false);
  co_await webRequest->send();
  // Cleared before the outcome is examined, so retry() works again after a failure.
  _loading = false;
  // An error page is no catalogue: a status of 400 or more fails like no connection.
  const long status = webRequest->responseCode();
  if (webRequest->isNetworkError() || status >= 400) {
    showFailure();
    Log::info("WWW Error: " +
              (webRequest->isNetworkError()
                   ? webRequest->error()
                   : "the catalogue answered with status " + std::to_string(status)));
  } else if (ShowProducts(webRequest->text())) {
    if (msg) msg->setActive(false);
  }
}

void ShopController::showFailure() {
  for (GameObject* child : gameObject().children())
    child->setActive(child->name() == "logo" || child->name() == "message" ||
                     child->name() == kRetryButton);
  if (GameObject* msg = gameObject().findChild("message")) {
    if (auto* label = msg->getComponent<TextLabel>()) label->setText(msgOnFail);
  }
}

bool ShopController::ShowProducts(const std::string& data) {
  CsvGrid grid;
  // An exception while splitting becomes a refused grid, so it takes the same failure path as a
  // text that is too large.
  try {
    grid = CSVReader::SplitCsvGrid(data);
  } catch (const std::exception& e) {
    grid = CsvGrid::refusedBecause(e.what());
  }
  if (grid.refused()) {
    showFailure();
    Log::error("Shop catalogue " + url + " is refused: " + grid.refusal());
    return false;
  }
  // The grid has one spare line: two lines of text give lines() of 3, and y runs over 0 and 1.
  for (std::size_t y = 0; y + 1 < grid.lines(); ++y) {
    GameObject* entry = gameObject().findChild("Product" + std::to_string(y));
    // Catalogue lines without a matching child are skipped, and later lines still get their turn.
    if (!entry) continue;
    auto* product = entry->getComponent<IProduct>();
    if (!product) continue;
    // Cells a short line leaves absent show as empty texts.
    product->setProductName(grid.text(0, y));
    product->setProductLink(grid.text(3, y));
    product->setProductPrice(grid.text(2, y));
    product->setProductDescription(grid.text(4, y));
    product->setImageSource(grid.text(1, y));
  }
  return true;
}
