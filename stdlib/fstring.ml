let sub_string s start len =
  let r = create_string len in
  blit_string s start r 0 len;
  r;;
