// The page's address: a parameter as it is written there. Unlike
// URLSearchParams, a "+" stays a plus (key scripts type it, time zones such
// as Etc/GMT+5 name it).

// The parameter `name`, percent-decoded; null when absent; {malformed: text}
// when it cannot be decoded.
export function addressParameter(name) {
  for (const part of window.location.search.slice(1).split('&')) {
    if (!part.startsWith(name + '=')) continue;
    const text = part.slice(name.length + 1);
    try {
      return decodeURIComponent(text);
    } catch {
      return {malformed: text};
    }
  }
  return null;
}
