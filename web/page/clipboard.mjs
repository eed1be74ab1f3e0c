// Copying to the clipboard: the asynchronous clipboard where the page may use it, else the
// browser's copy command on a text chosen for the moment.

export async function CopyText(text) {
  try {
    await navigator.clipboard.writeText(text);
    return;
  } catch (error) {
    // A page opened from disk, or a browser that asks first: the copy command below.
  }
  const holder = document.createElement("textarea");
  holder.value = text;
  holder.className = "copy-holder";
  holder.setAttribute("aria-hidden", "true");
  document.body.append(holder);
  const focused = document.activeElement;
  holder.select();
  document.execCommand("copy");
  holder.remove();
  if (focused) focused.focus({ preventScroll: true });
}

// Text as a terminal copies it: each line without the blanks that pad it to the screen's width.
export function WithoutTrailingBlanks(text) {
  return text.split("\n").map((line) => line.trimEnd()).join("\n");
}
